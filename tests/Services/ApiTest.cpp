/*
 * Checks the request layer from the form body it builds to the way it reports a reply, against a
 * scripted network. A test puts a function into answer, makes a call, runs settle() so that the
 * pending work and callbacks happen, and then looks at the result, at the requests recorded in
 * sent or at the captured log. Many tests walk a table of cases and print the case when one fails.
 * Token sources and listeners are shared beyond a single API object, so the tests that set them
 * put nullptr back before their locals go out of scope.
 */
#include "Services/API.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Services/TokenSource.h"
#include "Services/userService.h"
#include "_support/ServicesFixture.h"

using nlohmann::json;
using svctest::parseForm;

namespace {

// Sends one body through either reply form, so that a test can compare the two. GoogleTest builds
// a new fixture for each test, which gives a new api whose request ids start at 1.
class ApiLayer : public svctest::ResponderTest {
  protected:
    // The callback form's reply to one request answered with `body`.
    json callbackReply(const std::string& body) {
        // answer stays set after this function returns, so the lambda copies body instead of
        // holding the reference.
        answer = [body](const engine::net::Sent&) { return replyWith(body); };
        std::optional<json> got;
        api.makeApiRequest("http://127.0.0.1:9/api/v1/x", "", {},
                           [&](const json& reply, RequestId) { got = reply; });
        settle();
        // A callback that did not run yields this text, which no expected reply equals.
        return got.value_or(json("no callback"));
    }
    // What the observable form reports for a reply: "next" or the error text.
    std::string observableOutcome(const std::string& body) {
        answer = [body](const engine::net::Sent&) { return replyWith(body); };
        // Stays "nothing" if neither handler runs, so silence cannot pass for a success or an
        // error.
        std::string outcome = "nothing";
        api.makeObservableApiRequest("http://127.0.0.1:9/api/v1/x", "", {})
            .subscribe([&](const ApiResponse&) { outcome = "next"; },
                       [&](const std::string& e) { outcome = e; });
        settle();
        return outcome;
    }

    API api;
};

TEST(ApiBody, FieldsAreFormEncodedWithTheirOwnRules) {
    struct Case {
        json fields;
        std::string body;
    };
    // The unusual rules: false becomes an empty value while true is written out, a null field is
    // left out, and an empty array is sent as the text []. Doubles are cut to 14 significant
    // digits, so 0.1 + 0.2, which is 0.30000000000000004, is sent as 0.3. The large number turns
    // to exponent form, and its plus sign must be escaped because a bare + stands for a space.
    const std::vector<Case> cases = {
        {json::object(), ""},
        {{{"order_id", 12}, {"provider_only", true}}, "order_id=12&provider_only=true"},
        {{{"send_notification", false}}, "send_notification="},
        {{{"name", nullptr}, {"a", 1}}, "a=1"},
        {{{"price", 0.1 + 0.2}}, "price=0.3"},
        {{{"price", 2.50}}, "price=2.5"},
        {{{"big", 123456789012345678.0}}, "big=1.2345678901235e%2B17"},
        {{{"id", 1700000000}}, "id=1700000000"},
        {{{"note", "a&b=c+d%e f"}}, "note=a%26b%3Dc%2Bd%25e+f"},
        {{{"delete_times", json::array()}}, "delete_times=%5B%5D"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(API::generateBody(c.fields), c.body) << c.fields.dump();
    }
    // Whatever the order, a server reads back exactly the text given.
    const std::string typed = "50% off & more = \"best\"\nsecond line + é";
    // The second field has & and = in its name, so this also shows that names are encoded.
    // Comparing maps leaves the order of the fields open.
    EXPECT_EQ(parseForm(API::generateBody({{"note", typed}, {"k&=", "v"}})),
              (std::map<std::string, std::string>{{"note", typed}, {"k&=", "v"}}));
}

TEST(ApiBody, HeadersAndBearer) {
    Headers h = API::getHeaders({{"Content-Type", "text/plain"}, {"X", "1"}});
    // The layer's own content type wins over the caller's, since the body is always form-encoded;
    // other headers of the caller, like X, pass through.
    EXPECT_EQ(h.at("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(h.at("Accept-Language"), "en-US");
    EXPECT_EQ(h.at("X"), "1");
    // Without a token no header is added at all, not even an empty one.
    API::addBearerAuth(h, std::nullopt);
    EXPECT_EQ(h.count("Authorization"), 0u);
    API::addBearerAuth(h, std::string("t0k"));
    EXPECT_EQ(h.at("Authorization"), "Bearer t0k");
    // Differs from the form body: a space becomes %20 instead of +, and the hyphen is escaped too.
    EXPECT_EQ(API::encodeURL("a b-c"), "a%20b%2Dc");
}

// Both clients that send a bearer token ask the source handed to the request layer at each
// call: the token of the moment, and none without a source or while it gives none.
TEST_F(ApiLayer, ClientsSendTheTokenOfTheSourceAtEachCall) {
    struct Held final : TokenSource {
        std::optional<std::string> value;
        // Reads value at the time of the call, so the test can change the token after the source
        // has been registered.
        std::optional<std::string> token() const override { return value; }
    } held;
    // Makes one call through each client and returns their Authorization headers in the order
    // sent. "-" marks a missing header, so it cannot be confused with an empty one.
    auto authorizationOfBoth = [&] {
        sent.clear();
        OrdersApi::init().getUser([](const json&, RequestId) {});
        userService::updateUser(
            7, [](std::optional<double>) {}, "ServiceRadius", 20);
        settle();
        std::vector<std::string> seen;
        for (const auto& s : sent) {
            auto it = s.headers.find("Authorization");
            seen.push_back(it == s.headers.end() ? "-" : it->second);
        }
        return seen;
    };
    using Seen = std::vector<std::string>;
    // A token is held but no source is registered, so neither client may send it.
    setTokenSource(nullptr);
    held.value = "first";
    EXPECT_EQ(authorizationOfBoth(), (Seen{"-", "-"}));
    setTokenSource(&held);
    EXPECT_EQ(authorizationOfBoth(), (Seen{"Bearer first", "Bearer first"}));
    held.value = "second";
    EXPECT_EQ(authorizationOfBoth(), (Seen{"Bearer second", "Bearer second"}));
    held.value.reset();
    EXPECT_EQ(authorizationOfBoth(), (Seen{"-", "-"}));
    // held is a local; the pointer to it must not stay registered after the test.
    setTokenSource(nullptr);
}

TEST(ApiEnvelope, SuccessRuleAndFailureText) {
    struct Case {
        json envelope;
        bool success;
        std::string failure;
    };
    // Success needs exactly "ok", the number 200 or the text "200"; "OK" in capitals fails. The
    // failure text is the first usable one: a message that is the number 5 is passed over for msg,
    // and with no text at all "Unknown error" results. An array or a bare string is a failure even
    // when it holds the word ok.
    const std::vector<Case> cases = {
        {{{"status", "ok"}}, true, "Unknown error"},
        {{{"status", 200}}, true, "Unknown error"},
        {{{"status", "200"}}, true, "Unknown error"},
        {{{"status", "OK"}, {"message", "m"}}, false, "m"},
        {{{"status", "error"}, {"msg", "only msg"}}, false, "only msg"},
        {{{"status", -1}, {"errorMessage", "em"}}, false, "em"},
        {{{"message", "no status"}}, false, "no status"},
        {{{"status", json::array({"ok"})}, {"message", 5}, {"msg", "m2"}}, false, "m2"},
        {{{"status", nullptr}, {"message", nullptr}}, false, "Unknown error"},
        {json::array({{{"status", "ok"}}}), false, "Unknown error"},
        {json("ok"), false, "Unknown error"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSuccessEnvelope(c.envelope), c.success) << c.envelope.dump();
        EXPECT_EQ(envelopeFailureText(c.envelope), c.failure) << c.envelope.dump();
    }
}

TEST_F(ApiLayer, RepliesOfTheWrongShapeBecomeUnknownError) {
    const json failure = {{"status", -1}, {"message", "Unknown error"}};
    // Some of these bodies do not parse, others are valid JSON but not objects. Both kinds must
    // give the same record in the callback form and the same text in the observable form.
    for (const char* body :
         {"<html>Bad Gateway</html>", "[1,2]", "\"ok\"", "12", "", "null", "{\"status\":"}) {
        EXPECT_EQ(callbackReply(body), failure) << body;
        EXPECT_EQ(observableOutcome(body), "Unknown error") << body;
    }
    // An object of odd values is handed over as it is, and judged a failure.
    EXPECT_EQ(callbackReply(R"({"status":null,"result":[null]})")["result"],
              json::array({nullptr}));
    // A null result does not spoil a success; the status alone decides.
    EXPECT_EQ(observableOutcome(R"({"status":"ok","result":null})"), "next");
}

TEST_F(ApiLayer, NetworkFailureIsTheConnectionErrorRecord) {
    answer = [](const engine::net::Sent&) {
        engine::net::Reply r;
        r.networkError = true;
        r.errorText = "Connection refused";
        return r;
    };
    std::optional<json> got;
    api.makeApiRequest("http://127.0.0.1:9/x", "", {}, [&](const json& r, RequestId) { got = r; });
    std::string error;
    api.makeObservableApiRequest("http://127.0.0.1:9/x", "", {})
        .subscribe([](const ApiResponse&) {}, [&](const std::string& e) { error = e; });
    settle();
    ASSERT_TRUE(got);
    // The text stands under both names, so a caller finds it whichever field it reads. The
    // network's own wording is absent here and appears in the log line checked below.
    EXPECT_EQ(*got, json({{"status", -1},
                          {"errorMessage", "Connection Error"},
                          {"message", "Connection Error"}}));
    EXPECT_EQ(error, "Connection Error");
    EXPECT_TRUE(engine::log::capturedContains("Network error: Connection refused"));
}

// The outcome form tells a refusal from a network failure, and a failure that surely left
// nothing on the server from one that may have; any server answer (not a failure) is heard.
TEST_F(ApiLayer, OutcomeFormJudgesTheTransferAndTheReply) {
    using Kind = ApiOutcome::Kind;
    using engine::net::Failure;
    struct Case {
        const char* name;
        engine::net::Reply reply;
        Kind kind;
        bool heard;
    };
    // Sets the kind of failure by hand and leaves the body empty, as no answer arrived.
    auto failing = [](Failure f) {
        engine::net::Reply r;
        r.networkError = true;
        r.failure = f;
        return r;
    };
    // A broken page and an empty body count as Refused and as heard, because some server did
    // answer. Only the two network failures are not heard, and they differ in whether the request
    // may have arrived.
    const std::vector<Case> cases = {
        {"success", replyWith(R"({"status":"ok","result":1})"), Kind::Success, true},
        {"refusal", replyWith(R"({"status":"error","message":"No"})"), Kind::Refused, true},
        {"error page", replyWith("<html>Bad Gateway</html>"), Kind::Refused, true},
        {"empty answer", replyWith(""), Kind::Refused, true},
        {"never left", failing(Failure::NotSent), Kind::NotSent, false},
        {"may have arrived", failing(Failure::Unknown), Kind::Unknown, false},
    };
    for (const Case& c : cases) {
        // Captures the loop's case by reference, which holds because settle() finishes the request
        // within the same turn of the loop.
        answer = [&](const engine::net::Sent&) { return c.reply; };
        int heard = 0;
        API::setAnsweredListener([&] { ++heard; });
        std::optional<ApiOutcome> got;
        api.makeOutcomeRequest("http://127.0.0.1:9/api/v1/x", "", {},
                               [&](const ApiOutcome& o, RequestId) { got = o; });
        settle();
        // The listener refers to heard, which ends with this turn of the loop.
        API::setAnsweredListener(nullptr);
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(got->kind, c.kind) << c.name;
        EXPECT_EQ(heard, c.heard ? 1 : 0) << c.name;
        if (c.kind == Kind::Refused) {
            // A body that starts with { is the refusal with its own message, "No"; the error page
            // and the empty answer carry no message to show.
            EXPECT_EQ(envelopeFailureText(got->envelope),
                      c.reply.body.rfind('{', 0) == 0 ? "No" : "Unknown error");
        }
        if (c.reply.networkError) {
            // Both network failures have the same envelope, so a caller that needs to tell them
            // apart has to look at kind.
            EXPECT_EQ(got->envelope, connectionErrorRecord()) << c.name;
        }
    }
}

TEST_F(ApiLayer, ObservableSendsPerSubscriptionAndCompletesOnlyWhenFinal) {
    // Creating the observable sends nothing; the request goes out at subscription. The same object
    // is subscribed twice below and so sends twice.
    auto final = api.makeObservableApiRequest("http://127.0.0.1:9/x", "a=1", {});
    settle();
    EXPECT_TRUE(sent.empty());
    std::vector<RequestId> ids;
    int completed = 0;
    for (int i = 0; i < 2; ++i) {
        final.subscribe([&](const ApiResponse& r) { ids.push_back(r.id); },
                        [](const std::string&) {}, [&] { ++completed; });
    }
    bool chainCompleted = false;
    // With CHAIN_REQUEST the value arrives but the completion handler does not run, which leaves
    // the stream open for what follows.
    api.makeObservableApiRequest("http://127.0.0.1:9/x", "", {}, "POST", CHAIN_REQUEST)
        .subscribe([&](const ApiResponse& r) { ids.push_back(r.id); }, [](const std::string&) {},
                   [&] { chainCompleted = true; });
    settle();
    // Two subscriptions to the first observable and one to the second.
    EXPECT_EQ(sent.size(), 3u);
    EXPECT_EQ(ids, (std::vector<RequestId>{1, 2, 3}));
    EXPECT_EQ(completed, 2);
    EXPECT_FALSE(chainCompleted);
}

TEST_F(ApiLayer, CannedReplyComesTenMillisecondsAfterTheCallReturned) {
    // The entry ties the method and a piece of the URL to a tag, and the text stored under that
    // tag is the reply.
    data_obj["requests_data"] =
        json::array({{{"action", "POST"}, {"url", "orders/view"}, {"tag", "view_rsp"}}});
    data_obj["view_rsp"] = R"({"status":"ok","result":{"order_id":3}})";
    api.enableDebug(true);
    std::optional<json> got;
    // Set only after the call below has returned. The callback expects it to be true, which proves
    // that a canned reply is not delivered from inside the call, where the caller would not yet
    // have the id.
    bool returned = false;
    const RequestId id = api.makeApiRequest("http://127.0.0.1:9/api/v1/orders/view", "order_id=3",
                                            {}, [&](const json& r, RequestId rid) {
                                                EXPECT_TRUE(returned);
                                                EXPECT_EQ(rid, 1);
                                                got = r;
                                            });
    returned = true;
    EXPECT_EQ(id, 1);
    // Stops one millisecond before the delay is over; the next settle() crosses it.
    settle(9);
    EXPECT_FALSE(got);
    settle(1);
    ASSERT_TRUE(got);
    EXPECT_EQ((*got)["result"]["order_id"], 3);
    // The canned reply stands in for the network, so no request may leave.
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(engine::log::capturedContains("Corrected:"));
}

TEST_F(ApiLayer, IdsAreSharedByRequestsUploadsAndDownloads) {
    std::vector<RequestId> ids;
    // No callback is wanted here, only the ids; the three kinds of call must draw on one counter,
    // or two transfers could share a number.
    ids.push_back(api.makeRequest("http://127.0.0.1:9/a", "GET", "", {}, nullptr));
    ids.push_back(api.uploadFile("http://127.0.0.1:9/u", "f.jpg", state.dir(), "POST", "ignored",
                                 {}, "image/jpeg", nullptr));
    ids.push_back(
        api.downloadFile("http://127.0.0.1:9/d", "GET", "d.bin", state.dir(), {}, nullptr));
    EXPECT_EQ(ids, (std::vector<RequestId>{1, 2, 3}));
    // A second API object counts from 1 again, so an id identifies a request only together with
    // its object.
    API other;
    EXPECT_EQ(other.makeRequest("http://127.0.0.1:9/a", "GET", "", {}, nullptr), 1);
}

TEST_F(ApiLayer, DownloadReportsOnceAtTheEnd) {
    answer = [](const engine::net::Sent&) { return replyWith("bytes"); };
    std::vector<json> results;
    api.downloadFile("http://127.0.0.1:9/d", "GET", "d.bin", state.dir(), {},
                     [&](const json& r, RequestId) { results.push_back(r); });
    settle();
    // ASSERT stops the test here when the list is empty, before results[0] is read.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]["status"], 200);
    EXPECT_EQ(results[0]["path"], "d.bin");
    EXPECT_EQ(results[0]["dir"], state.dir());
    EXPECT_EQ(results[0]["event"]["phase"], "ended");

    answer = [](const engine::net::Sent&) {
        engine::net::Reply r;
        r.networkError = true;
        return r;
    };
    results.clear();
    api.downloadFile("http://127.0.0.1:9/d", "GET", "e.bin", state.dir(), {},
                     [&](const json& r, RequestId) { results.push_back(r); });
    settle();
    ASSERT_EQ(results.size(), 1u);
    // Compared as a whole: a failed download has errorMessage but no message field, unlike the
    // record that makeApiRequest() hands over.
    EXPECT_EQ(results[0], json({{"status", -1}, {"errorMessage", "Connection Error"}}));
}

TEST_F(ApiLayer, DebugLogMasksPasswordsTokensAndAuthorization) {
    answer = [](const engine::net::Sent&) {
        return replyWith(
            R"({"status":"ok","result":{"user":{"id":2},"tokens":[{"site_id":1,"token":"SECRET-T"}]}})");
    };
    api.enableDebug(true);
    Headers headers;
    API::addBearerAuth(headers, std::string("HDR-T"));
    api.makeApiRequest("http://127.0.0.1:9/api/v1/users/login",
                       API::generateBody({{"email", "a@b.c"}, {"password", "hunter2&x"}}), headers,
                       [](const json&, RequestId) {});
    settle();
    // The second request runs with this switched on, so the loop below checks the lines logged
    // under both settings.
    api.printResponseOnly(true);
    api.makeApiRequest("http://127.0.0.1:9/api/v1/users/login", "", {},
                       [](const json&, RequestId) {});
    settle();
    // Prove that requests and replies were logged at all; without them the searches for secrets
    // would also pass on an empty log.
    bool sentLine = false, gotLine = false;
    for (const std::string& line : engine::log::captured()) {
        EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;
        EXPECT_EQ(line.find("SECRET-T"), std::string::npos) << line;
        EXPECT_EQ(line.find("HDR-T"), std::string::npos) << line;
        sentLine = sentLine || line.rfind("SENT:", 0) == 0;
        gotLine = gotLine || line.rfind("GOT:", 0) == 0;
    }
    EXPECT_TRUE(sentLine);
    EXPECT_TRUE(gotLine);
    // The field's name stays readable and the value is replaced by a fixed mask, while the email
    // is left as sent.
    EXPECT_TRUE(engine::log::capturedContains("email=a%40b.c&password=********"));
}

TEST_F(ApiLayer, DebugLogMasksSecretsOfAnyShape) {
    // The first reply hides its secrets in a plain list and in a nested record. The second is not
    // JSON, so there the masking has to work on raw text, on a form field and on a Bearer word.
    const std::string replies[] = {R"({"status":"ok","tokens":["LIST-T"],"token":{"v":"REC-T"}})",
                                   "oops token=FORM-T&x=1 Bearer BEAR-T"};
    api.enableDebug(true);
    api.printResponseOnly(true);
    for (const std::string& reply : replies) {
        answer = [reply](const engine::net::Sent&) { return replyWith(reply); };
        api.makeApiRequest("http://127.0.0.1:9/api/v1/users/me", "", {},
                           [](const json&, RequestId) {});
        settle();
    }
    for (const std::string& line : engine::log::captured())
        for (const char* secret : {"LIST-T", "REC-T", "FORM-T", "BEAR-T"})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    // What follows the masked field is still logged, so masking does not swallow the rest of the
    // text.
    EXPECT_TRUE(engine::log::capturedContains("x=1"));
}

TEST_F(ApiLayer, CredentialsGoOnlyToSecureOrLoopbackAddresses) {
    struct Case {
        std::string url;
        bool token;
        std::string body;
        bool allowCleartext;
        bool sent;
    };
    // Over plain http to a remote host, a password in the body or a bearer token is enough to hold
    // the request back, while an email alone may go. https and the loopback address lift the rule,
    // and so does allowCleartext, as the last case shows with the same URL as the first.
    const std::vector<Case> cases = {
        {"http://api.quillora.example/api/v1/users/login", false, "email=a&password=p", false,
         false},
        {"http://api.quillora.example/api/v1/orders/view", true, "order_id=1", false, false},
        {"http://api.quillora.example/api/v1/users/password/request", false, "email=a", false,
         true},
        {"https://api.quillora.example/api/v1/users/login", true, "password=p", false, true},
        {"http://127.0.0.1:9/api/v1/users/login", true, "password=p", false, true},
        {"http://api.quillora.example/api/v1/users/login", true, "password=p", true, true},
    };
    for (const Case& c : cases) {
        config::mutableSettings().allowCleartext = c.allowCleartext;
        sent.clear();
        engine::log::startCapture();
        Headers h;
        if (c.token) API::addBearerAuth(h, std::string("tok"));
        std::optional<json> got;
        bool returned = false;
        api.makeApiRequest(c.url, c.body, h, [&](const json& r, RequestId) {
            // Also holds for the requests that are refused locally: the caller hears of it after
            // its call has returned, as with a real network failure.
            EXPECT_TRUE(returned);
            got = r;
        });
        returned = true;
        settle();
        EXPECT_EQ(sent.size(), c.sent ? 1u : 0u) << c.url;
        ASSERT_TRUE(got) << c.url;
        if (!c.sent) {
            // To the caller a refusal looks like a lost connection; the log line is what tells
            // them apart.
            EXPECT_EQ((*got)["message"], "Connection Error");
            EXPECT_TRUE(engine::log::capturedContains("Refused to send")) << c.url;
        }
    }
    // Uploads carry the token too.
    config::mutableSettings().allowCleartext = false;
    // The last case of the table was sent, so the list must be emptied before the upload is
    // judged.
    sent.clear();
    Headers h;
    API::addBearerAuth(h, std::string("tok"));
    std::string error;
    // The body is empty here, so the token in the headers is the only reason to refuse.
    api.uploadFileObservableAPIRequest("http://api.quillora.example/api/v1/uploads/new",
                                       {"f.jpg", state.dir(), "image/jpeg"}, "", h)
        .subscribe([](const ApiResponse&) {}, [&](const std::string& e) { error = e; });
    settle();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(error, "Connection Error");
}

// Only the service's refusal of the token itself, for a call that sent one, is heard as such:
// not a refusal of a change, not the text quoted inside another message or under another
// field, not a success that happens to say it, not a network failure.
TEST_F(ApiLayer, OnlyTheRefusalOfASentTokenIsHeardAsOne) {
    int heard = 0;
    setTokenRefusedListener([&] { ++heard; });
    const std::string refused = kTokenRefusedText;
    struct Case {
        const char* name;
        std::string reply;  // empty: a network failure
        bool token;
        bool heard;
    };
    // The entry with msg is the subtle one: envelopeFailureText() would return the very same text
    // for it, yet the listener must stay silent, so the rule looks at message alone and for an
    // exact match. The plain refused text shows that a body which is not JSON does not count
    // either.
    const std::vector<Case> cases = {
        {"the token refused", json{{"status", "error"}, {"message", refused}}.dump(), true, true},
        {"no token was sent", json{{"status", "error"}, {"message", refused}}.dump(), false, false},
        {"a change refused", R"({"status":"error","message":"The order is not yours."})", true,
         false},
        {"quoted in another message",
         json{{"status", "error"}, {"message", "Note \"" + refused + "\" is too long."}}.dump(),
         true, false},
        {"under another field", json{{"status", "error"}, {"msg", refused}}.dump(), true, false},
        {"a success", json{{"status", "ok"}, {"message", refused}, {"result", {}}}.dump(), true,
         false},
        {"not JSON", refused, true, false},
        {"a network failure", "", true, false},
    };
    for (const Case& c : cases) {
        heard = 0;
        answer = [&](const engine::net::Sent&) {
            engine::net::Reply r = replyWith(c.reply);
            // An empty reply stands for a failed transfer, so the flag is derived from it instead
            // of being a column of the table.
            r.networkError = c.reply.empty();
            return r;
        };
        Headers h;
        if (c.token) API::addBearerAuth(h, std::string("tok"));
        bool answered = false;
        api.makeApiRequest("http://127.0.0.1:9/api/v1/orders/view", "", h,
                           [&](const json&, RequestId) {
                               // heard is still 0 when the caller's callback runs, so the caller
                               // has dealt with its reply before the listener reacts to the
                               // refused token.
                               EXPECT_EQ(heard, 0) << c.name << ": the caller hears first";
                               answered = true;
                           });
        settle();
        // Guards the check above: were the callback not run, its expectation would be skipped
        // without notice.
        EXPECT_TRUE(answered) << c.name;
        EXPECT_EQ(heard, c.heard ? 1 : 0) << c.name;
    }
    // The listener refers to the local heard and must not outlive it.
    setTokenRefusedListener(nullptr);
}

}  // namespace
