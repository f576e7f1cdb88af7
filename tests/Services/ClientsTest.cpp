// OrdersApi, UserApi, ImageApi and the older services on the in-process responder.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <optional>
#include <string>
#include <vector>

#include "Services/globalService.h"
#include "Services/userService.h"
#include "_support/ServicesFixture.h"
#include "engine/native/Alerts.h"

using nlohmann::json;
using svctest::parseForm;
using svctest::queryOf;
using Form = std::map<std::string, std::string>;

namespace {

// Drives the HTTP client objects against recorded replies instead of a real server. A test may set
// `answer` to choose the reply, then makes its calls, then runs settle(), after which the requests
// stand in `sent` in the order they were made. Several tests expect a first request id of 1, so id
// counters have to start afresh for each test. Images adds a picture container on top, for the
// downloads that put their result into a scene.
class Clients : public svctest::ResponderTest {
  protected:
    OrdersApi& orders = OrdersApi::init();
    const engine::net::Sent& last() { return sent.back(); }
};

// The same call is made before and after the login is stored, with one settle() after both. The
// first request must still lack the token, so headers have to be built when a call is made; built
// during settle(), both would carry it.
TEST_F(Clients, DefaultHeadersCarryTheTokenWhenAuthModuleHoldsOne) {
    orders.getUser([](const json&, RequestId) {});
    AuthModule::getInstance().saveStoredLogin("g@x", "tok-1");
    orders.getUser([](const json&, RequestId) {});
    settle();
    ASSERT_EQ(sent.size(), 2u);
    for (const auto& s : sent) {
        EXPECT_EQ(s.method, "POST");
        EXPECT_EQ(s.url, "http://127.0.0.1:9/api/v1/users/me");
        EXPECT_EQ(s.body, "");
        EXPECT_EQ(s.headers.at("X-QV-App"), "Quillora v305");
        EXPECT_EQ(s.headers.at("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(s.headers.at("Accept-Language"), "en-US");
    }
    EXPECT_EQ(sent[0].headers.count("Authorization"), 0u);
    EXPECT_EQ(sent[1].headers.at("Authorization"), "Bearer tok-1");
}

TEST_F(Clients, CallbackFormReturnsTheIdAndObservableWaitsForASubscriber) {
    std::optional<RequestId> answered;
    // The default reply has the status "ok", so no `answer` is needed here. The callback gets the
    // same id that the call returned.
    const RequestId id = orders.getOrder(8, [&](const json& e, RequestId rid) {
        EXPECT_EQ(e["status"], "ok");
        answered = rid;
    });
    EXPECT_EQ(id, 1);
    // Without a callback the call gives back an observable that sends nothing yet. That is why the
    // first settle() leaves one request in `sent`, and order 9 goes out only after subscribe(),
    // under id 2.
    ApiObservable later = orders.getOrder(9);
    settle();
    EXPECT_EQ(answered, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(parseForm(sent[0].body), (Form{{"order_id", "8"}}));
    std::optional<RequestId> emitted;
    later.subscribe([&](const ApiResponse& r) { emitted = r.id; }, [](const std::string&) {});
    settle();
    EXPECT_EQ(emitted, 2);
    EXPECT_EQ(parseForm(sent[1].body), (Form{{"order_id", "9"}}));
}

TEST_F(Clients, OrderListsHaveAReplyCapOfTheirOwn) {
    // The limits outlive this test, so they are put back at the end. The checks between are
    // EXPECTs, which carry on after a failure; an ASSERT would return early and leave the small
    // cap in force.
    const engine::net::Limits saved = engine::net::limits();
    engine::net::setLimits({.replyBytes = 1 << 20});
    config::mutableSettings().listReplyLimitMb = 3;
    struct Case {
        const char* name;
        bool list;
        std::size_t bytes;
        bool arrives;
    };
    // Other replies may have 1 MiB and lists 3 MB. A 2 MiB list is over the first cap but under
    // its own, so it arrives; 4 MiB is over both; 2 MiB for a single order is over the only cap
    // that applies to it.
    const Case cases[] = {
        {"a list past the cap of other replies", true, 2 << 20, true},
        {"a list past the lists' cap", true, 4 << 20, false},
        {"another reply past its cap", false, 2 << 20, false},
    };
    for (const Case& c : cases) {
        const std::string body =
            R"({"status":"ok","result":[{"pad":")" + std::string(c.bytes, 'x') + R"("}]})";
        // Holds `body` by reference, which is fine as long as settle() runs inside the same pass
        // of the loop.
        answer = [&body](const engine::net::Sent&) { return replyWith(body); };
        std::string got;
        if (c.list) {
            orders.getOrdersByProvider(
                2, RawReply{[&](const std::string& text, RequestId) { got = text; }});
        } else {
            orders.getOrder(8, [&](const json& e, RequestId) { got = e.dump(); });
        }
        settle();
        if (c.arrives) {
            EXPECT_EQ(got.size(), body.size()) << c.name;
        } else {
            // An oversized reply reaches the caller as the connection error record, for raw text
            // callbacks as well. Parsing without exceptions turns an empty `got`, as when no
            // callback ran, into a discarded value that equals no record, so the check fails
            // instead of throwing.
            EXPECT_EQ(json::parse(got, nullptr, false), connectionErrorRecord()) << c.name;
        }
    }
    engine::net::setLimits(saved);
}

TEST_F(Clients, NewOrderAlwaysSendsItsSourceAndLeavesAbsentValuesOut) {
    // The whole form is compared, so an extra field would fail too. The caller's "elsewhere" gives
    // way to the fixed source, false becomes an empty string, the time becomes decimal text, and
    // the unknown key "ignored" is dropped.
    orders.newOrder(5, 1,
                    {{"source", "elsewhere"},
                     {"send_notification", false},
                     {"pickup_time", 1700000000},
                     {"special_instructions", "Cold wash & hang"},
                     {"address", R"({"zipcode":"62701"})"},
                     {"ignored", 1}},
                    [](const json&, RequestId) {});
    settle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].url, "http://127.0.0.1:9/api/v1/orders/new");
    EXPECT_EQ(parseForm(sent[0].body), (Form{{"user_id", "5"},
                                             {"location_id", "1"},
                                             {"send_notification", ""},
                                             {"pickup_time", "1700000000"},
                                             {"special_instructions", "Cold wash & hang"},
                                             {"address", R"({"zipcode":"62701"})"},
                                             {"source", "Quillora App"}}));
}

TEST_F(Clients, UploadQueryIsEncodedOnceAndEmptyWhenAbsent) {
    struct Case {
        json type, related;
        std::string query;
    };
    // Null keeps its key with an empty value. In the last case & becomes %26, + becomes %2B (a
    // bare + would be read as a space) and % becomes %25; encoding twice would turn %26 into
    // %2526.
    const std::vector<Case> cases = {
        {nullptr, nullptr, "attachment_type=&attachment_related="},
        {"Order", 12, "attachment_type=Order&attachment_related=12"},
        {"A&B=C", "1+1%", "attachment_type=A%26B%3DC&attachment_related=1%2B1%25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OrdersApi::uploadUrl(c.type, c.related),
                  "http://127.0.0.1:9/api/v1/uploads/new?" + c.query);
    }
    // The upload reads its bytes from disk, so the file must be closed, and thereby flushed,
    // before the call. Its 9 bytes are also the "9/9" of the progress check below.
    QFile file(QString::fromStdString(state.dir() + "/p.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("JPEGBYTES");
    file.close();
    AuthModule::getInstance().saveStoredLogin("g@x", "tok-2");
    std::optional<RequestId> id;
    orders.uploadFile({"p.jpg", state.dir(), "image/jpeg"}, "Order", 3,
                      [&](const json&, RequestId rid) { id = rid; });
    settle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].kind, engine::net::Sent::Kind::Upload);
    EXPECT_EQ(sent[0].body, "JPEGBYTES");
    EXPECT_EQ(sent[0].headers.at("Content-Type"), "image/jpeg");
    EXPECT_EQ(sent[0].headers.at("Authorization"), "Bearer tok-2");
    EXPECT_EQ(parseForm(queryOf(sent[0].url)),
              (Form{{"attachment_type", "Order"}, {"attachment_related", "3"}}));
    EXPECT_EQ(id, 1);

    // With progress: the bytes sent arrive before the one answer.
    std::vector<std::string> heard;
    orders.uploadFile(
        {"p.jpg", state.dir(), "image/jpeg"}, "Order", 3,
        [&](const json& reply, RequestId) { heard.push_back("answer " + reply.dump()); },
        [&](std::int64_t sentBytes, std::int64_t total) {
            heard.push_back("sent " + std::to_string(sentBytes) + "/" + std::to_string(total));
        });
    settle();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], "sent 9/9");
    EXPECT_EQ(heard[1].rfind("answer ", 0), 0u);
}

TEST_F(Clients, TimesListsAreSentAsJsonText) {
    // The inner braces make one object with two members, and json::array keeps the list around it.
    // The empty delete list still goes out, as "[]", and is not left out.
    orders.updateProviderTimes(2, json::array({{{"date", "2026-12-24"}, {"hour", 9}}}),
                               json::array(), [](const json&, RequestId) {});
    settle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(parseForm(sent[0].body), (Form{{"user_id", "2"},
                                             {"add_times", R"([{"date":"2026-12-24","hour":9}])"},
                                             {"delete_times", "[]"}}));
}

TEST_F(Clients, EveryServiceObjectCountsItsOwnIds) {
    ImageApi& images = ImageApi::init();
    EXPECT_EQ(orders.getNewOrders(1, [](const json&, RequestId) {}), 1);
    // The explicit PutCallback picks the form that reports to a function rather than to a
    // container. The download counts in `sent` as well, which puts the password request at index
    // 2.
    EXPECT_EQ(images.downloadImage("http://127.0.0.1:9/i.png", "i.png", state.dir(), false,
                                   ImageApi::PutCallback([](const json&) {})),
              1);
    EXPECT_EQ(UserApi::init().resetPassword("a@b.c", [](const json&, RequestId) {}), 1);
    EXPECT_EQ(orders.getNewOrders(1, [](const json&, RequestId) {}), 2);
    settle();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[2].url, "http://127.0.0.1:9/api/v1/users/password/request");
    EXPECT_EQ(parseForm(sent[2].body), (Form{{"email", "a@b.c"}}));
    EXPECT_EQ(sent[2].headers.at("X-QV-App"), "Quillora v305");
    EXPECT_EQ(sent[2].headers.count("Authorization"), 0u);
}

// PNG is lossless, so a pixel read back after decoding equals the fill colour exactly.
std::string pngBytes(QColor colour) {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

class Images : public Clients {
  protected:
    ImageApi& images = ImageApi::init();
    std::shared_ptr<engine::Group> container = engine::Group::create();
    // The `answer` lambdas read this member when they reply, so assigning it changes what later
    // downloads receive.
    std::string png = pngBytes(Qt::red);
};

TEST_F(Images, CacheFirstThenTheFreshDownloadOnTop) {
    answer = [this](const engine::net::Sent&) { return replyWith(png); };
    // With the flag true the copy on disk is tried first. There is none yet, so the message is
    // logged at once and the container stays empty until the download arrives.
    images.downloadImage("http://127.0.0.1:9/logo.png", "logo.png", state.dir(), true, container);
    EXPECT_EQ(container->numChildren(), 0u);
    EXPECT_TRUE(engine::log::capturedContains("Can't download image..."));
    settle();
    ASSERT_EQ(container->numChildren(), 1u);

    // Again with the file on disk: the old copy at once, the new one over it.
    engine::log::startCapture();
    images.downloadImage("http://127.0.0.1:9/logo.png", "logo.png", state.dir(), true, container);
    // One child from the first download plus the disk copy, added before settle() and so before
    // any reply. The fresh image then makes three, since older children stay beneath it.
    EXPECT_EQ(container->numChildren(), 2u);
    settle();
    EXPECT_EQ(container->numChildren(), 3u);
    EXPECT_FALSE(engine::log::capturedContains("Can't download image..."));
}

TEST_F(Images, AFreshDownloadReplacesTheCachedPixels) {
    answer = [this](const engine::net::Sent&) { return replyWith(png); };
    images.downloadImage("http://127.0.0.1:9/p.png", "p.png", state.dir(), false, container);
    settle();
    png = pngBytes(Qt::blue);
    images.downloadImage("http://127.0.0.1:9/p.png", "p.png", state.dir(), true, container);
    settle();
    ASSERT_EQ(container->numChildren(), 3u);
    // A child that is no image, or has no pixels, gives an invalid colour, which matches neither
    // red nor blue.
    auto colour = [this](std::size_t i) {
        auto image = std::dynamic_pointer_cast<engine::Image>(container->child(i));
        return image && image->pixels() ? image->pixels()->pixelColor(0, 0) : QColor();
    };
    EXPECT_EQ(colour(0), QColor(Qt::red));
    EXPECT_EQ(colour(1), QColor(Qt::red));  // the copy on disk, shown at once
    EXPECT_EQ(colour(2), QColor(Qt::blue));
}

TEST_F(Images, RemovedContainerGetsNothingAndFailedDownloadKeepsTheOldImage) {
    answer = [this](const engine::net::Sent&) { return replyWith(png); };
    // The container needs a parent to be removed from. Being removed is what counts, not lacking a
    // parent: the tests above fill a container that never had one.
    auto parent = engine::Group::create();
    parent->insert(container);
    images.downloadImage("http://127.0.0.1:9/a.png", "a.png", state.dir(), false, container);
    container->removeSelf();
    settle();
    EXPECT_EQ(container->numChildren(), 0u);
    EXPECT_TRUE(engine::log::capturedContains("Container unavailable"));

    // A container that is gone altogether.
    auto transient = engine::Group::create();
    images.downloadImage("http://127.0.0.1:9/a.png", "a.png", state.dir(), false, transient);
    // Drops the test's last reference while the download is pending; the reply must cope with a
    // container that no longer exists.
    transient.reset();
    settle();

    auto shown = engine::Group::create();
    answer = [](const engine::net::Sent&) {
        engine::net::Reply r;
        r.networkError = true;
        return r;
    };
    engine::log::startCapture();
    // The first download was saved although its container had gone, so there is a disk copy to
    // show. The network error then adds nothing and takes nothing away.
    images.downloadImage("http://127.0.0.1:9/a.png", "a.png", state.dir(), true, shown);
    EXPECT_EQ(shown->numChildren(), 1u);  // the copy from the first download
    settle();
    EXPECT_EQ(shown->numChildren(), 1u);
    EXPECT_TRUE(engine::log::capturedContains("Can't download image..."));
}

TEST_F(Clients, GlobalsDecodeTheirJsonTextFieldsInPlace) {
    answer = [](const engine::net::Sent&) {
        // The first two fields hold JSON text and are decoded. "not json" cannot be parsed and
        // stays text, null stays null, and "Other" stays text although "[1]" would parse, because
        // it is not among the decoded fields.
        return replyWith(json::array({{{"QVVersions", "[304,305]"},
                                       {"PickupTimes", "{\"a\":1}"},
                                       {"Zipcodes", "not json"},
                                       {"Versions", nullptr},
                                       {"Other", "[1]"}}})
                             .dump());
    };
    std::optional<json> record;
    int calls = 0;
    globalService::getAllGlobals([&](const json* r, const json& event) {
        ++calls;
        if (r) record = *r;
        EXPECT_EQ(event["status"], 200);
    });
    settle();
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(record);
    EXPECT_EQ((*record)["QVVersions"], json::array({304, 305}));
    EXPECT_EQ((*record)["PickupTimes"], json({{"a", 1}}));
    EXPECT_EQ((*record)["Zipcodes"], "not json");
    EXPECT_TRUE((*record)["Versions"].is_null());
    EXPECT_EQ((*record)["Other"], "[1]");
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].url, "http://127.0.0.1:9/api/global/getAllGlobals.php");
    EXPECT_EQ(sent[0].headers.count("X-QV-App"), 0u);

    // None of these is an array whose first element is an object, so the callback gets a null
    // record. `gotNothing` starts false, so a callback that never runs fails as well.
    for (const char* body : {"{}", "[]", "[3]", "<html>", "[null]"}) {
        answer = [body](const engine::net::Sent&) { return replyWith(body); };
        bool gotNothing = false;
        globalService::getAllGlobals(
            [&](const json* r, const json&) { gotNothing = r == nullptr; });
        settle();
        EXPECT_TRUE(gotNothing) << body;
    }
}

TEST_F(Clients, OlderServicesWithoutCallbackShowTheSyntaxAlert) {
    engine::native::clearAlerts();
    globalService::getAllGlobals(nullptr);
    userService::updateUser(2, nullptr, "ServiceRadius", 10);
    settle();
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(engine::native::alertCount(), 2u);
    EXPECT_EQ(engine::native::topAlert()->title, "Syntax Error");
    EXPECT_EQ(engine::native::topAlert()->message,
              "Parameters incorrect. Please send (function callback) to getAllZipcodes()");
    // Alerts show in the order they were raised: closing the first uncovers the one from
    // updateUser.
    engine::native::pressAlertButton(1);
    EXPECT_EQ(engine::native::topAlert()->message,
              "Parameters incorrect. Please send (function callback) to updateUser()");
    engine::native::clearAlerts();
}

TEST_F(Clients, UpdateUserGivesTheReplyAsANumber) {
    struct Case {
        std::string body;
        bool networkError;
        std::optional<double> result;
    };
    // Spaces around a number are accepted and text that is no number gives no value, while a
    // network error gives 0, the same result as a reply of "0".
    const std::vector<Case> cases = {
        {"1", false, 1.0}, {" 0 ", false, 0.0}, {"yes", false, std::nullopt}, {"", true, 0.0}};
    AuthModule::getInstance().saveStoredLogin("g@x", "tok-3");
    for (const Case& c : cases) {
        answer = [c](const engine::net::Sent&) {
            engine::net::Reply r = replyWith(c.body);
            r.networkError = c.networkError;
            return r;
        };
        // The outer optional tells whether the callback ran, the inner one is its result, so "yes"
        // can be told from no answer at all.
        std::optional<std::optional<double>> got;
        userService::updateUser(
            2, [&](std::optional<double> r) { got = r; }, "Service Radius&", "12.5 mi");
        settle();
        ASSERT_TRUE(got) << c.body;
        EXPECT_EQ(*got, c.result) << c.body;
    }
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].url.substr(0, sent[0].url.find('?')),
              "http://127.0.0.1:9/api/user/updateUser.php");
    EXPECT_EQ(parseForm(queryOf(sent[0].url)),
              (Form{{"user", "2"}, {"column", "Service Radius&"}, {"new", "12.5 mi"}}));
    EXPECT_EQ(sent[0].headers.at("Authorization"), "Bearer tok-3");
}

}  // namespace
