// Every operation of the order controller against the development backend: what it sends (read
// back from the backend's request log) and what its caller gets.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>

#include <functional>
#include <optional>

#include "_support/OrderFixture.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/storage/Paths.h"
#include "models/UserModel.h"
#include "modules/order/OrderController.h"

namespace ordertest {
namespace {

// What one call handed to its caller.
struct Outcome {
    bool succeeded = false;
    std::string failure;
    json value;                  // the result, the answer or the record
    std::vector<json> models;    // models given as a list, as their records
    // Stays empty unless a case fills it, so a check can tell "nothing came" from a value. Some
    // cases store here what the order model itself holds after the answer, to compare it with what
    // the callback was given.
    std::optional<json> second;  // a second value (removeService's order record)
    // Counts successes and failures together, but just those that go through result() and
    // failure(). The hand-written success lambdas in the cases set succeeded and leave this at 0.
    int calls = 0;
};

// Signs the guru in and makes a new controller for each test. The members are public because the
// cases' lambdas reach them through an OrderControllerTest reference, which protected access from
// the derived test classes would not allow.
class OrderControllerTest : public OrderScreens {
  public:
    void SetUp() override {
        OrderScreens::SetUp();
        startAs("guru@demo.quillora");
        controller = std::make_unique<OrderController>();
    }
    void TearDown() override {
        // The controller goes before the base tears down, so it is destroyed while everything the
        // base holds still stands.
        controller.reset();
        OrderScreens::TearDown();
    }

    // Loads an order by waiting for the answer in place. The lambda writes to a local, so the
    // settle must come before the return. If no result arrives, record stays null and the model is
    // built from that null.
    std::shared_ptr<OrderModel> fetch(int id) {
        json record;
        controller->getOrderData(
            id, [&](const json& r) { record = r; }, nullptr);
        rt->settle();
        return std::make_shared<OrderModel>(record);
    }
    // The callback keeps a reference to the Outcome, not a copy. The Outcome must therefore
    // outlive the request, which the tests ensure by settling, or by dropping the controller,
    // before it leaves scope.
    OrderController::Result result(Outcome& o) {
        return [&o](const json& value) {
            o.succeeded = true;
            o.value = value;
            ++o.calls;
        };
    }
    OrderController::Failure failure(Outcome& o) {
        return [&o](const std::string& message) {
            o.failure = message;
            ++o.calls;
        };
    }
    // Dereferences the global without a check, so it needs the sign-in made in SetUp.
    const UserModel& user() const { return *globalUserModel; }

    std::unique_ptr<OrderController> controller;
};

// One row of the table: call starts the operation, sent is the exact form the backend must have
// logged at path, and check looks at the outcome once everything has settled.
struct Case {
    std::string name;
    std::string path;
    // Receives the fixture as an argument because the rows are built as plain values; a lambda
    // then captures just the extra data it needs, such as firstItem or typed.
    std::function<void(OrderControllerTest&, Outcome&)> call;
    Form sent;
    std::function<void(const Outcome&)> check;
};

TEST_F(OrderControllerTest, EachOperationSendsItsFieldsAndHandsOverItsAnswer) {
    // Holds characters with a meaning in an encoded form (%, &, =, +), plus quotes, a two-byte
    // UTF-8 letter and a line break. Text that is encoded twice, or not at all, would not come
    // back equal.
    const std::string typed = "50% off & more = \"best\" + caf\xC3\xA9\nline two";
    auto picked = fetch(kGuruPickedUp);
    // Calling front() on an empty list is undefined, so the test stops here if the order has no
    // items.
    ASSERT_FALSE(picked->orderitems().empty());
    const ServiceModel firstItem = picked->orderitems().front();
    // Logged form values are compared as strings, so the ids are turned into text once, here.
    const std::string itemId = std::to_string(*firstItem.id());
    const std::string customerId = std::to_string(*picked->customer()->id());

    // The rows run from top to bottom against one backend and one sign-in, so their order matters:
    // modifyOrderItem changes firstItem before removeService asks for its removal. A new row must
    // not rely on something an earlier one has changed.
    const Case cases[] = {
        {"getOrderData",
         "orders/view",
         [](OrderControllerTest& t, Outcome& o) {
             t.controller->getOrderData(kGuruPromoted, t.result(o), t.failure(o));
         },
         {{"order_id", "10"}},
         [](const Outcome& o) { EXPECT_EQ(o.value["order_id"], kGuruPromoted); }},
        {"updateOrderData changes the model by what the result confirms",
         "orders/update",
         [](OrderControllerTest& t, Outcome& o) {
             // This fetch is logged after the loop's mark too, but under orders/view. The loop
             // counts requests to the row's own path, so it still finds exactly one.
             auto order = t.fetch(kGuruWaiting);
             t.controller->updateOrderData(order, {{"status", "Pickup Complete"}}, t.result(o),
                                           t.failure(o));
             // The model changes when the answer arrives, so the row settles here itself before it
             // reads the status. The loop's later settle would be too late for that.
             t.rt->settle();
             // A model without a status gives a null json, which fails the comparison instead of
             // dereferencing an empty optional.
             o.second = order->status() ? json(*order->status()) : json();
         },
         {{"order_id", "5"}, {"status", "Pickup Complete"}},
         [](const Outcome& o) {
             EXPECT_EQ(o.value["status"], "Pickup Complete");
             EXPECT_EQ(o.second, "Pickup Complete");
         }},
        {"modifyOrderItem reloads the order, then gives the item",
         "orders/modifyitem",
         [firstItem](OrderControllerTest& t, Outcome& o) {
             auto order = t.fetch(kGuruPickedUp);
             // The success callback takes a ServiceModel rather than json, so result() does not
             // fit and the lambda fills the Outcome by hand.
             t.controller->modifyOrderItem(
                 order, firstItem, {{"quantity", 9.5}},
                 [&o](const ServiceModel& item) {
                     o.succeeded = true;
                     o.value = item.toRecord();
                 },
                 t.failure(o));
             t.rt->settle();
             // Reads the quantity from the caller's own order object, which shows that the reload
             // reached it. A missing quantity reads as 0 and fails against 9.5.
             o.second = order->orderitems().front().quantity().value_or(0);
         },
         {{"order_id", "8"}, {"orderitem_id", itemId}, {"quantity", "9.5"}},
         [firstItem](const Outcome& o) {
             EXPECT_EQ(o.value["id"], *firstItem.id());
             EXPECT_EQ(o.second, 9.5);
         }},
        {"getServicesList",
         "services/list",
         [](OrderControllerTest& t, Outcome& o) {
             // The fetched model is a temporary that this test lets go at the end of the
             // statement, while the answer comes in the loop's settle. The controller therefore
             // cannot count on the reference once the call has returned.
             t.controller->getServicesList(
                 *t.fetch(kGuruPickedUp),
                 [&o](std::vector<ServiceOriginModel> services) {
                     o.succeeded = true;
                     for (const auto& s : services) o.models.push_back(s.toRecord());
                 },
                 t.failure(o));
         },
         {{"site_id", "1"}, {"location_id", "1"}, {"user_id", customerId}},
         [](const Outcome& o) {
             // A failed ASSERT leaves just this lambda, so front() is not reached on an empty list
             // and the loop goes on to the next row.
             ASSERT_EQ(o.models.size(), 5u);
             EXPECT_EQ(o.models.front()["name"], "Wash & Fold");
         }},
        {"addService by quantity",
         "orders/additem",
         [](OrderControllerTest& t, Outcome& o) {
             // With custom_pricing false the number is a quantity: 2 goes out as quantity "2", and
             // no custom_price field may appear, since the whole form is compared.
             t.controller->addService(
                 *t.fetch(kGuruPickedUp),
                 ServiceOriginModel(json{{"id", 2}, {"custom_pricing", false}}), 2, t.result(o),
                 t.failure(o));
         },
         {{"order_id", "8"}, {"service_id", "2"}, {"quantity", "2"}},
         [](const Outcome& o) { EXPECT_EQ(o.value["order"]["order_id"], kGuruPickedUp); }},
        {"addService of a custom-priced service: once, at the amount",
         "orders/additem",
         [](OrderControllerTest& t, Outcome& o) {
             // With custom_pricing true the same argument is a price: 18.25 goes out as
             // custom_price "18.25" and the quantity is fixed at "1".
             t.controller->addService(*t.fetch(kGuruPickedUp),
                                      ServiceOriginModel(json{{"id", 4}, {"custom_pricing", true}}),
                                      18.25, t.result(o), t.failure(o));
         },
         {{"order_id", "8"}, {"service_id", "4"}, {"custom_price", "18.25"}, {"quantity", "1"}},
         [](const Outcome& o) { EXPECT_TRUE(o.value.contains("order")); }},
        {"removeService gives the item and the fresh order",
         "orders/removeitem",
         [firstItem](OrderControllerTest& t, Outcome& o) {
             t.controller->removeService(
                 *t.fetch(kGuruPickedUp), firstItem,
                 [&o](const ServiceModel& item, const json& order) {
                     o.succeeded = true;
                     o.value = item.toRecord();
                     o.second = order;
                 },
                 t.failure(o));
         },
         {{"order_id", "8"}, {"orderitem_id", itemId}},
         [firstItem](const Outcome& o) {
             EXPECT_EQ(o.value["id"], *firstItem.id());
             // Stops the check before the optional is dereferenced, in case the callback never
             // ran.
             ASSERT_TRUE(o.second);
             EXPECT_EQ((*o.second)["order_id"], kGuruPickedUp);
         }},
        {"finalizeOrder",
         "orders/finalize",
         [](OrderControllerTest& t, Outcome& o) {
             t.controller->finalizeOrder(*t.fetch(kGuruOutbound), t.result(o), t.failure(o));
         },
         {{"order_id", "13"}},
         [](const Outcome& o) { EXPECT_EQ(o.value["status"], "Finalized"); }},
        {"onWaive",
         "orders/rush",
         [](OrderControllerTest& t, Outcome& o) {
             t.controller->onWaive(t.user(), *t.fetch(kGuruRush), t.result(o), t.failure(o));
         },
         {{"user_id", "2"}, {"order_id", "11"}, {"rush_status", "2"}},
         [](const Outcome& o) { EXPECT_EQ(o.value["force_rush_status"], 2); }},
        {"newNote sends the text as typed",
         "orders/notes/new",
         [typed](OrderControllerTest& t, Outcome& o) {
             t.controller->newNote(*t.fetch(kGuruPromoted), t.user(), typed, t.result(o),
                                   t.failure(o));
         },
         {{"order_id", "10"}, {"user_id", "2"}, {"note", typed}},
         [typed](const Outcome& o) { EXPECT_EQ(o.value["note"], typed); }},
        {"getNotes merges notes and photos, newest first",
         "orders/notes",
         [](OrderControllerTest& t, Outcome& o) {
             t.controller->getNotes(
                 *t.fetch(kGuruPickedUp), true,
                 [&o](std::vector<NoteModel> notes) {
                     o.succeeded = true;
                     // Keeps just what the check needs, the kind and the time. A note without a
                     // time counts as 0 and so belongs at the end of a newest-first list.
                     for (const auto& n : notes)
                         o.models.push_back(
                             {{"image", n.is_image()}, {"time", n.creation_time().value_or(0)}});
                 },
                 t.failure(o));
         },
         {{"order_id", "8"}, {"provider_only", "true"}},
         [](const Outcome& o) {
             // The provider's note and the photo; the client's note is not the provider's.
             ASSERT_EQ(o.models.size(), 2u);
             bool photo = false;
             for (std::size_t i = 0; i < o.models.size(); ++i) {
                 photo = photo || o.models[i]["image"].get<bool>();
                 // The index is unsigned, so i - 1 would wrap around at 0; the comparison starts
                 // with the second entry. Equal times are accepted.
                 if (i > 0) {
                     EXPECT_GE(o.models[i - 1]["time"], o.models[i]["time"]);
                 }
             }
             EXPECT_TRUE(photo);
         }},
        {"cancelOrder sends the reason as typed",
         "orders/cancel",
         [typed](OrderControllerTest& t, Outcome& o) {
             t.controller->cancelOrder(*t.fetch(kGuruWaitingRush), typed, t.result(o),
                                       t.failure(o));
         },
         {{"order_id", "6"}, {"reason", typed}},
         [](const Outcome& o) { EXPECT_EQ(o.value["status"], "Cancelled"); }},
        {"declineOrder gives the whole answer",
         "orders/decline",
         [](OrderControllerTest& t, Outcome& o) {
             t.controller->declineOrder(*t.fetch(kNewRush), t.user(), "Too far", t.result(o),
                                        t.failure(o));
         },
         {{"order_id", "1"}, {"provider_id", "2"}, {"reason", "Too far"}},
         [](const Outcome& o) {
             // Here "status" belongs to the envelope and the payload sits under "result". In rows
             // such as finalizeOrder the value is the order record itself, where "status" is the
             // order's state.
             EXPECT_EQ(o.value["status"], "ok");
             EXPECT_EQ(o.value["result"]["declined"], true);
         }},
        {"assignProvider gives the whole answer",
         "orders/assignprovider",
         [](OrderControllerTest& t, Outcome& o) {
             t.controller->assignProvider(*t.fetch(kNewJane), t.user(), t.result(o), t.failure(o));
         },
         {{"order_id", "2"}, {"provider_id", "2"}},
         [](const Outcome& o) {
             EXPECT_EQ(o.value["status"], "ok");
             EXPECT_EQ(o.value["result"]["provider"]["id"], kGuru);
         }},
        {"getBrandIconURL gives the logo's address",
         "sites/logo",
         [](OrderControllerTest& t, Outcome& o) {
             t.controller->getBrandIconURL(
                 *t.fetch(kGuruPromoted)->customer(),
                 [&o](const std::string& url) {
                     o.succeeded = true;
                     o.value = url;
                 },
                 t.failure(o));
         },
         {{"site_id", "1"}},
         [](const Outcome& o) {
             // Compares the path alone, as the front of the address depends on where the backend
             // runs.
             EXPECT_NE(o.value.get<std::string>().find("/images/sites/1/logo.png"),
                       std::string::npos);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Outcome for each row; the settle below lets the callbacks finish before it
        // leaves scope.
        Outcome o;
        // The mark is taken before the call, so requests logged by earlier rows are not counted
        // again.
        const std::size_t before = logSize();
        c.call(*this, o);
        rt->settle();
        EXPECT_TRUE(o.succeeded) << o.failure;
        const std::vector<json> sent = sentTo(c.path, before);
        // Guards sent[0] below. Unlike an ASSERT inside a check lambda, this one ends the whole
        // test, and the remaining rows do not run.
        ASSERT_EQ(sent.size(), 1u);
        // Equality of the whole form means that an extra field fails just as a missing or altered
        // one does.
        EXPECT_EQ(formOf(sent[0]), c.sent);
        // The token is logged apart from the form, so the rows leave it out and it is checked once
        // for all of them.
        EXPECT_EQ(sent[0]["token"], "valid");
        c.check(o);
    }
}

TEST_F(OrderControllerTest, RefusalsGiveTheServersMessageOnce) {
    struct Refusal {
        std::string name;
        std::function<void(OrderControllerTest&, Outcome&)> call;
        std::string message;
    } cases[] = {
        {"observable form: accepting another provider's order",
         [](OrderControllerTest& t, Outcome& o) {
             // The model carries nothing but its id, so nothing in it shows that the order is
             // taken; the refusal has to come from the backend.
             OrderModel taken(json{{"order_id", kTraineeWaiting}});
             t.controller->assignProvider(taken, t.user(), t.result(o), t.failure(o));
         },
         "This order has already been accepted by another provider."},
        {"callback form: changing a closed order",
         [](OrderControllerTest& t, Outcome& o) {
             auto closed = t.fetch(kGuruFinalized);
             t.controller->updateOrderData(closed, {{"status", "Pickup Complete"}}, t.result(o),
                                           t.failure(o));
         },
         "This order is closed and can no longer be changed."},
        {"callback form: services of an order without a customer",
         [](OrderControllerTest& t, Outcome& o) {
             // Without a customer the order has no site to send. The success lambda does not count
             // its call, but it would set succeeded and so fail the check below.
             t.controller->getServicesList(
                 OrderModel(json{{"order_id", 1}}), [&o](auto) { o.succeeded = true; },
                 t.failure(o));
         },
         "Missing field site_id."},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome o;
        c.call(*this, o);
        rt->settle();
        EXPECT_FALSE(o.succeeded);
        EXPECT_EQ(o.failure, c.message);
        // One call in total rules out a failure reported twice, as well as a success and a failure
        // for the same request.
        EXPECT_EQ(o.calls, 1);
    }
}

TEST_F(OrderControllerTest, ObservableAnswersWaitTenMillisecondsAndDieWithTheController) {
    Outcome o;
    controller->getOrderData(kGuruPromoted, result(o), failure(o));
    // Let the answer arrive, but not the 10 ms after it.
    QElapsedTimer wall;
    // Real time bounds the wait at five seconds, so a lost answer ends the loop instead of hanging
    // the test. App time cannot do this, because it moves only when the test advances it.
    wall.start();
    // App time creeps by a microsecond a turn, far less than the 10 ms.
    while (engine::networkInFlight() > 0 && wall.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        // At 0.001 ms a turn it would take 10,000 turns to use up the 10 ms, so the answer cannot
        // be delivered inside this loop by accident.
        rt->advance(0.001);
    }
    EXPECT_EQ(o.calls, 0);
    rt->advance(OrderController::kSuccessDelayMs);
    EXPECT_EQ(o.calls, 1);

    Outcome dropped;
    controller->getOrderData(kGuruPromoted, result(dropped), failure(dropped));
    // Destroyed with the request still out. The callbacks refer to dropped, which is still alive,
    // so a late call would be counted rather than write to a dead object. TearDown's second reset
    // then finds an empty pointer.
    controller.reset();
    rt->settle();
    EXPECT_EQ(dropped.calls, 0);
}

TEST_F(OrderControllerTest, LogosAreCachedPerCustomerUnderTheirAddressDigest) {
    auto order = fetch(kGuruPromoted);
    // Refers into the model, so order has to stay in scope for the rest of the test.
    const CustomerModel& customer = *order->customer();
    auto slot = engine::Group::create();
    int placed = 0;
    // Counts each placing and does the insert itself, as loadLogoImage leaves that to its caller.
    auto place = [&](const OrderController::Container& c, const std::shared_ptr<engine::Image>& i) {
        ++placed;
        c->insert(i);
    };
    controller->loadLogoImage(customer, slot, place);
    rt->settle();
    EXPECT_EQ(placed, 1);
    const std::string key = "cache_logo_" + std::to_string(*customer.id());
    ASSERT_TRUE(login_obj.contains(key));
    const std::string file = login_obj[key].get<std::string>();
    // 40 characters of digest and 4 of ".png". The stored value is a bare file name, so the folder
    // is added below.
    EXPECT_EQ(file.size(), 40u + 4u);
    EXPECT_EQ(file.substr(40), ".png");
    const std::string tmp = engine::storage::directory(engine::storage::Directory::Temporary);
    // QImage is null when a file is missing or cannot be decoded, so this proves a readable
    // picture and not just an entry in login_obj.
    EXPECT_FALSE(QImage(QString::fromStdString(tmp + "/" + file)).isNull());

    // The next time the cached file is put at once, before any answer.
    placed = 0;
    controller->loadLogoImage(customer, slot, place);
    // Checked before the settle, which shows that the cached copy is placed inside the call
    // itself.
    EXPECT_EQ(placed, 1);
    rt->settle();
    // Then the cached copy again (the download's cache-first step) and the fresh download.
    EXPECT_EQ(placed, 3);

    // A container that has gone gets nothing more.
    auto gone = engine::Group::create();
    controller->loadLogoImage(customer, gone, place);
    // The test lets go of its pointer while the download is still out. If the controller held the
    // container strongly, it would stay alive and place would be called again.
    gone.reset();
    // Reset after the call, because the cached copy has already been placed at once while the
    // container was still there.
    placed = 0;
    rt->settle();
    EXPECT_EQ(placed, 0);
}

TEST_F(OrderControllerTest, PhotosGoUpAsOrderAttachments) {
    const std::string dir = engine::storage::directory(engine::storage::Directory::Temporary);
    // A real, small picture is written to disk, since the upload is given a file name, a folder
    // and a type rather than pixels.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir + "/photo.png")));
    Outcome o;
    const std::size_t before = logSize();
    controller->addImageNote(*fetch(kGuruPromoted), {"photo.png", dir, "image/png"}, result(o),
                             failure(o));
    rt->settle();
    ASSERT_TRUE(o.succeeded) << o.failure;
    EXPECT_TRUE(o.value.contains("url"));
    const std::vector<json> sent = sentTo("uploads/new", before);
    ASSERT_EQ(sent.size(), 1u);
    // The attachment fields are read from the request's query here, not from the default place
    // formOf uses in the other tests. The related id is that of the fetched order, 10.
    EXPECT_EQ(formOf(sent[0], "query"),
              (Form{{"attachment_type", "Order"}, {"attachment_related", "10"}}));
}

}  // namespace
}  // namespace ordertest
