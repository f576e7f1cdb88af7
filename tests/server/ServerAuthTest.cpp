// Sign-in, tokens and the token check of every v1 call.
#include <gtest/gtest.h>

#include "server/ApiClient.h"

using nlohmann::json;
using quillora::test::ApiClient;
using quillora::test::DevServer;
using quillora::test::isOk;

namespace {

// One server serves the whole suite, so whatever a test changes there is seen by the tests after
// it. SetUpTestSuite runs before the first fixture is built, which is what makes the *server in
// the api member valid; each test still gets its own ApiClient.
class ServerAuthTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { server = new DevServer(); }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
    }
    static DevServer* server;
    ApiClient api{*server};
};

DevServer* ServerAuthTest::server = nullptr;

// Pins the shape of the login reply that ApiClient::login relies on: a user with a site_id and a
// list of tokens, each with its own site_id.
TEST_F(ServerAuthTest, LoginGivesTheUserAndOneTokenPerSite) {
    json result = api.loginResult("guru@demo.quillora");
    ASSERT_TRUE(result.is_object());
    const json& user = result["user"];
    EXPECT_EQ(user["role"], "Guru");
    EXPECT_EQ(user["site_id"], 1);
    EXPECT_EQ(user["location"]["id"], 1);
    EXPECT_TRUE(user["app_views"].is_object());
    EXPECT_TRUE(user["language"].is_array());
    EXPECT_EQ(user["average_rating"], 4.8);
    EXPECT_EQ(user["service_radius"], 12.5);
    // Fatal on a wrong count, because the last check indexes the list at 0.
    ASSERT_EQ(result["tokens"].size(), 2u);
    std::set<int> sites;
    for (const json& t : result["tokens"]) {
        sites.insert(t["site_id"].get<int>());
        EXPECT_EQ(t["user_id"], user["id"]);
        EXPECT_EQ(t["token"].get<std::string>().size(), 64u);
        for (const char* key : {"id", "last_used", "created", "source"})
            EXPECT_TRUE(t.contains(key));
    }
    // Comparing sets also catches two tokens for the same site: they would collapse to one
    // element.
    EXPECT_EQ(sites, (std::set<int>{1, 2}));
    // The first token is not the user's site: the app must choose by site.
    EXPECT_NE(result["tokens"][0]["site_id"], user["site_id"]);
}

// The demo provider works for site 1 and also for site 2: the site-2 token reads site 2's
// catalogue and nothing of site 1.
TEST_F(ServerAuthTest, EachTokenOfALoginActsAtItsOwnSite) {
    json result = api.loginResult("guru@demo.quillora");
    std::string own, other;
    for (const json& t : result["tokens"]) (t["site_id"] == 1 ? own : other) = t["token"];
    ASSERT_FALSE(own.empty() || other.empty());
    json me = api.post("users/me", {}, own);
    ASSERT_TRUE(isOk(me)) << me.dump();
    EXPECT_EQ(me["result"]["email"], "guru@demo.quillora");
    EXPECT_TRUE(isOk(api.post("services/list", {{"site_id", "2"}}, other)));
    EXPECT_TRUE(isOk(api.post("sites/logo", {{"site_id", "2"}}, other)));

    const std::string elsewhere = "This access token belongs to another site.";
    struct Case {
        std::string path;
        std::map<std::string, std::string> fields;
    } atSiteOne[] = {
        {"users/me", {}},
        {"orders/view", {{"order_id", "8"}}},
        {"orders/byprovider", {{"provider_id", "2"}}},
        {"orders/update", {{"order_id", "8"}, {"status", "In progress"}}},
        {"wallet/transactions", {{"provider_id", "2"}}},
        {"users/address/list", {{"user_id", "2"}}},
        {"services/list", {{"site_id", "1"}}},
        {"sites/logo", {{"site_id", "1"}}},
    };
    for (const Case& c : atSiteOne) {
        EXPECT_EQ(api.post(c.path, c.fields, other)["message"], elsewhere) << c.path;
    }
    auto radius = api.get("/api/user/updateUser.php?user=2&column=ServiceRadius&new=20", other);
    ASSERT_TRUE(radius);
    EXPECT_EQ(radius->body, "0");
    EXPECT_EQ(api.post("users/me", {}, own)["result"]["service_radius"], 12.5);
}

// A customer signs in and reads their own record (the app refuses the role), but publishes no
// availability and sees no provider's pay or order.
TEST_F(ServerAuthTest, ProviderCallsRefuseOtherRoles) {
    const std::string customer = api.login("customer@demo.quillora");
    ASSERT_FALSE(customer.empty());
    const std::string self = "5";
    const std::map<std::string, std::map<std::string, std::string>> providerCalls = {
        {"users/times/update", {{"user_id", self}, {"add_times", "[1900000000]"}}},
        {"users/times/list", {{"user_id", self}}},
        {"times/list2", {{"site_id", "1"}, {"location_id", "1"}}},
        {"services/list", {{"site_id", "1"}}},
        {"orders/byprovider", {{"provider_id", self}}},
        {"orders/unassigned", {{"location_id", "1"}}},
        {"orders/all", {{"site_id", "1"}}},
        {"orders/view", {{"order_id", "1"}}},
        {"orders/new", {{"user_id", "1"}, {"location_id", "1"}, {"pickup_time", "1900000000"}}},
        {"wallet/transactions", {{"provider_id", self}}},
        {"wallet/cashout", {{"provider_id", self}}},
        {"training/list", {{"provider_id", self}}},
        {"users/recentclients", {{"provider_id", self}}},
        {"uploads/new", {{"attachment_type", "Order"}, {"attachment_related", "1"}}},
    };
    for (const auto& [path, fields] : providerCalls) {
        EXPECT_EQ(api.post(path, fields, customer)["message"],
                  "Only service providers may do this.")
            << path;
    }
    EXPECT_TRUE(isOk(api.post("users/me", {}, customer)));
    EXPECT_TRUE(isOk(api.post("users/address/list", {{"user_id", self}}, customer)));
    EXPECT_TRUE(isOk(api.post("sites/logo", {{"site_id", "1"}}, customer)));
    // The providers' slots are all that times/list2 shows.
    const std::string guru = api.login("guru@demo.quillora");
    json slots = api.post("times/list2", {{"site_id", "1"}, {"location_id", "1"}}, guru);
    ASSERT_TRUE(isOk(slots));
    for (const json& moment : slots["result"]["simple_times"]) EXPECT_NE(moment, 1900000000);
}

// An unknown address gets the same text as a wrong password, so the reply does not tell which
// accounts exist. The suite's server is shared: many more wrong passwords for guru here could run
// into the sign-in throttle and make the logins of other tests wait.
TEST_F(ServerAuthTest, LoginRefusals) {
    struct Case {
        std::map<std::string, std::string> fields;
        std::string message;
    } cases[] = {
        {{{"email", "guru@demo.quillora"}, {"password", "wrong"}}, "Invalid e-mail or password."},
        {{{"email", "nobody@demo.quillora"}, {"password", "demo1234"}},
         "Invalid e-mail or password."},
        {{{"password", "demo1234"}}, "Missing field email."},
        {{{"email", "guru@demo.quillora"}}, "Missing field password."},
    };
    for (const Case& c : cases) {
        json reply = api.post("users/login", c.fields);
        EXPECT_EQ(reply["status"], "error") << reply.dump();
        EXPECT_EQ(reply["message"], c.message);
    }
}

// A customer is not turned away at sign-in; the role in the reply is what tells a client who it is
// dealing with.
TEST_F(ServerAuthTest, EmailIsCaseInsensitiveAndOtherRolesStillSignIn) {
    EXPECT_FALSE(api.login("GURU@Demo.Quillora").empty());
    json result = api.loginResult("customer@demo.quillora");
    ASSERT_TRUE(result.is_object());
    EXPECT_EQ(result["user"]["role"], "Customer");
}

// The same two fields go to each path, whether they suit it or not. The exact messages therefore
// also show that the token is checked before the fields, since a path that looked at its fields
// first could complain about those. A new call is covered only once it is added to this list.
TEST_F(ServerAuthTest, EveryCallButLoginAndResetNeedsAValidToken) {
    const char* paths[] = {"orders/new",
                           "orders/view",
                           "orders/bycustomer",
                           "orders/byprovider",
                           "orders/unassigned",
                           "orders/update",
                           "orders/all",
                           "orders/modifyitem",
                           "orders/additem",
                           "orders/removeitem",
                           "orders/assignprovider",
                           "orders/decline",
                           "orders/finalize",
                           "orders/notes",
                           "orders/notes/new",
                           "orders/rush",
                           "orders/cancel",
                           "uploads/new",
                           "users/address/delete",
                           "users/address/list",
                           "users/address/new",
                           "users/address/update",
                           "users/recentclients",
                           "users/me",
                           "services/list",
                           "sites/logo",
                           "training/list",
                           "wallet/cashout",
                           "wallet/transactions",
                           "users/times/list",
                           "users/times/update",
                           "times/list2"};
    for (const char* path : paths) {
        // No token argument means that postRaw sends no Authorization header at all, which has a
        // message of its own.
        json none = api.post(path, {{"order_id", "10"}, {"provider_id", "2"}});
        EXPECT_EQ(none["status"], "error") << path;
        EXPECT_EQ(none["message"], "Please sign in: the access token is missing.") << path;
        json wrong = api.post(path, {{"order_id", "10"}, {"provider_id", "2"}}, "not-a-token");
        EXPECT_EQ(wrong["status"], "error") << path;
        EXPECT_EQ(wrong["message"], "Your session has expired: the access token is not valid.")
            << path;
    }
}

TEST_F(ServerAuthTest, MalformedAuthorizationHeadersAreRefused) {
    // The scheme without a token, another scheme, the scheme in lower case, and nothing but blanks
    // after it. They are sent through http() because post() can only build the well-formed "Bearer
    // <token>". "abc" is no valid token either, so the test asks for an error but not for a
    // particular text.
    for (const char* header : {"Bearer", "Basic abc", "bearer abc", "Bearer  "}) {
        auto res = api.http().Post("/api/v1/users/me", {{"Authorization", header}}, "",
                                   "application/x-www-form-urlencoded");
        ASSERT_TRUE(res);
        json reply = json::parse(res->body);
        EXPECT_EQ(reply["status"], "error") << header;
    }
}

// Both replies must carry the same message, or the reset form would reveal which addresses have an
// account. Text that is no address at all may be refused openly, as that gives nothing away.
TEST_F(ServerAuthTest, PasswordResetAnswersAlikeForKnownAndUnknownAddresses) {
    json known = api.post("users/password/request", {{"email", "guru@demo.quillora"}});
    json unknown = api.post("users/password/request", {{"email", "someone@example.com"}});
    ASSERT_TRUE(isOk(known));
    ASSERT_TRUE(isOk(unknown));
    EXPECT_EQ(known["result"]["message"], unknown["result"]["message"]);
    json bad = api.post("users/password/request", {{"email", "not an address"}});
    EXPECT_EQ(bad["status"], "error");
}

TEST_F(ServerAuthTest, UnknownEndpointsAndGetRequestsGetFailureEnvelopes) {
    // Signed in with a good token, so the error comes from the unknown path and not from the token
    // check.
    EXPECT_EQ(api.post("orders/explode", {}, api.login("guru@demo.quillora"))["status"], "error");
    auto res = api.get("/api/v1/users/me");
    ASSERT_TRUE(res);
    EXPECT_EQ(json::parse(res->body)["status"], "error");
}

// Needs its own server, because the password is set by a start argument. The first login uses the
// default argument of ApiClient::login, "demo1234", which must stop working once another password
// is set; the banner must not go on showing it either.
TEST(ServerDemoPassword, IsASetting) {
    DevServer server({"--demo-password", "other-secret"});
    ApiClient api(server);
    EXPECT_TRUE(api.login("guru@demo.quillora").empty());
    EXPECT_FALSE(api.login("guru@demo.quillora", "other-secret").empty());
    EXPECT_EQ(server.banner().find("demo1234"), std::string::npos);
}

TEST(ServerDemoPassword, DefaultIsPrintedAtStart) {
    DevServer server;
    EXPECT_NE(server.banner().find("demo password: demo1234"), std::string::npos);
}

}  // namespace
