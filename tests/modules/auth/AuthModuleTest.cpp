/*
 * Runs sign-in, auto login, refresh, the check of a refused token and sign-out against scripted
 * replies, then compares the callbacks with the state left behind. Each test sets the reply,
 * starts an operation and calls settle to let it finish; what went out is then read from the
 * recorded requests. The signed-in user is a global, the token lives in the keystore and the
 * e-mail in a file, so all three outlive the AuthModule instance. Resetting the instance therefore
 * stands for a new start of the app, which has to find the login in storage again.
 */
#include "modules/auth/AuthModule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "_support/ServicesFixture.h"
#include "engine/storage/Files.h"

using nlohmann::json;

namespace {

// The default role is one that may sign in; the tests pass "Customer" to be turned away. The id is
// text on purpose: the model must still give the number 2.
json user(int site, const std::string& role = "Guru") {
    return {
        {"id", "2"}, {"first_name", "Gale"}, {"site_id", site}, {"role", role}, {"email", "g@x"}};
}

// Outcomes of one AuthModule operation, in order.
struct Outcomes {
    // Whole lists are compared, so a callback that is missing, repeated or out of order fails the
    // test, not just a wrong one.
    std::vector<std::string> seen;
    // The callbacks keep a pointer to this object, so it must outlive the operation they are given
    // to.
    AuthModule::LoginActions login() {
        return {[this] { seen.push_back("login"); }, [this] { seen.push_back("invalid"); },
                [this](const std::string& m) { seen.push_back("error:" + m); },
                [this] { seen.push_back("wrongRole"); }};
    }
    // Auto login has no message to pass on: a refusal, a wrong role and a missing token all arrive
    // as "invalid".
    AuthModule::AutoLoginActions autoLogin() {
        return {[this] { seen.push_back("login"); }, [this] { seen.push_back("invalid"); }};
    }
    AuthModule::RefreshActions refresh() {
        return {[this] { seen.push_back("success"); },
                [this](const std::string& m) { seen.push_back("fail:" + m); }};
    }
};

class Auth : public svctest::ResponderTest {
  protected:
    // The envelope is turned into text at once and the text is kept in the responder, so a
    // temporary may be passed. The reply stays in force for every request until answer is set
    // again.
    void replyAlways(const json& envelope) {
        answer = [text = envelope.dump()](const engine::net::Sent&) { return replyWith(text); };
    }
    // An unreadable file gives the string "missing", which differs from an empty object, so a test
    // can tell a file without a login from no file.
    static json storedFile() {
        engine::storage::JsonRead r = engine::storage::readJson(AuthModule::kStoreFile);
        return r.ok ? r.value : json("missing");
    }
    // Reads the keystore directly, not through AuthModule, whose token() could be right while
    // nothing was stored.
    static std::optional<std::string> keystoreToken() {
        return engine::keystore::get(AuthModule::kTokenKey);
    }
    // Looked up on each use, so that calls after resetInstance reach the new instance and not the
    // old one.
    AuthModule& auth() { return AuthModule::getInstance(); }
    Outcomes outcomes;
};

// The user's site is 7. The token of site 3 and the entry that is not a record are passed over,
// and of the two tokens for site 7 the first one listed, "site7", is taken.
TEST_F(Auth, SignInStoresTheTokenOfTheUsersSiteOnlyInTheKeystore) {
    replyAlways({{"status", "ok"},
                 {"result",
                  {{"user", user(7)},
                   {"tokens", json::array({{{"site_id", 3}, {"token", "site3"}},
                                           "junk",
                                           {{"site_id", 7}, {"token", "site7"}},
                                           {{"site_id", 7}, {"token", "later7"}}})}}}});
    // An older login is in place first, so the checks below show that it is replaced and that its
    // token is not sent along with the password.
    auth().saveStoredLogin("old@x", "old-token");
    auth().loginUser("g@x", "pa&ss=word", outcomes.login());
    settle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].headers.count("Authorization"), 0u);
    // The password holds & and =, which would split the form into wrong fields if they were not
    // encoded.
    EXPECT_EQ(svctest::parseForm(sent[0].body),
              (std::map<std::string, std::string>{
                  {"email", "g@x"}, {"password", "pa&ss=word"}, {"source", "DRIVER_APP"}}));
    EXPECT_TRUE(outcomes.seen.empty());  // success waits 10 ms as an event of its own
    settle(10);
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"login"});
    ASSERT_TRUE(globalUserModel);
    EXPECT_EQ(globalUserModel->id(), 2);
    EXPECT_EQ(auth().token(), "site7");
    EXPECT_EQ(keystoreToken(), "site7");
    EXPECT_EQ(storedFile(), json({{"email", "g@x"}}));

    // A call through the orders API shows that the new token is used for later requests, not
    // merely stored.
    ordersApi->getUser([](const json&, RequestId) {});
    settle();
    EXPECT_EQ(sent.back().headers.at("Authorization"), "Bearer site7");

    // A new run reads the stored login back.
    AuthModule::resetInstance();
    EXPECT_EQ(auth().email(), "g@x");
    EXPECT_EQ(auth().token(), "site7");
}

TEST_F(Auth, TokenChoiceBySite) {
    // Tokens are named by position: sites {3, 7, 7} become t0, t1 and t2, so "t1" below means the
    // first match was chosen.
    auto tokens = [](std::vector<int> sites) {
        std::vector<TokenModel> out;
        int n = 0;
        for (int s : sites)
            out.emplace_back(json{{"site_id", s}, {"token", "t" + std::to_string(n++)}});
        return out;
    };
    EXPECT_EQ(AuthController::getLatestToken(UserModel(user(7)), tokens({3, 7, 7}))->token(), "t1");
    EXPECT_FALSE(AuthController::getLatestToken(UserModel(user(7)), tokens({3, 4})));
    EXPECT_FALSE(AuthController::getLatestToken(UserModel(user(7)), {}));
    // A user without a site does not match site 0: a missing number must not be read as zero here.
    EXPECT_FALSE(AuthController::getLatestToken(UserModel(json::object()), tokens({0})));
    // A site written as text is the same site.
    const std::vector<TokenModel> asText = {TokenModel(json{{"site_id", "7"}, {"token", "txt"}})};
    EXPECT_EQ(AuthController::getLatestToken(UserModel(json{{"id", 1}, {"site_id", "7"}}), asText)
                  ->token(),
              "txt");
}

// The service accepts the password here, and the refusal comes from the role in its reply. The
// e-mail goes as well, unlike after a failed sign-in, and the file is left as an empty object.
TEST_F(Auth, WrongRoleEmptiesTheStoredLogin) {
    replyAlways({{"status", "ok"},
                 {"result",
                  {{"user", user(1, "Customer")},
                   {"tokens", json::array({{{"site_id", 1}, {"token", "c"}}})}}}});
    auth().loginUser("c@x", "pw", outcomes.login());
    settle(10);
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"wrongRole"});
    EXPECT_FALSE(globalUserModel);
    EXPECT_FALSE(auth().email());
    EXPECT_FALSE(auth().token());
    EXPECT_FALSE(keystoreToken());
    EXPECT_EQ(storedFile(), json::object());
}

TEST_F(Auth, FailedSignInKeepsTheTypedEmailAndNoToken) {
    auth().saveStoredLogin("old@x", "old-token");
    replyAlways({{"status", "error"}, {"message", "Invalid e-mail or password."}});
    auth().loginUser("typed@x", "bad", outcomes.login());
    // Checked before settle: the typed e-mail replaces the old one and the old token is dropped
    // when the attempt starts, without waiting for the reply.
    EXPECT_EQ(auth().email(), "typed@x");
    EXPECT_FALSE(auth().token());
    settle();
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"error:Invalid e-mail or password."});
    EXPECT_FALSE(keystoreToken());
    EXPECT_EQ(storedFile(), json({{"email", "typed@x"}}));
}

// Without a user record the sign-in fails with a general message; with one it succeeds, even if
// the tokens, the site or the id are of the wrong type.
TEST_F(Auth, RepliesOfTheWrongShapeAreErrorsNotCrashes) {
    struct Case {
        json envelope;
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {{{"status", "ok"}, {"result", json::array()}}, "error:Unknown error"},
        {{{"status", "ok"}, {"result", {{"user", "text"}}}}, "error:Unknown error"},
        {{{"status", "ok"}, {"result", nullptr}}, "error:Unknown error"},
        {{{"status", "ok"}, {"result", {{"user", nullptr}, {"tokens", nullptr}}}},
         "error:Unknown error"},
        // A user without any usable token is signed in without one.
        {{{"status", "ok"}, {"result", {{"user", user(1)}, {"tokens", "none"}}}}, "login"},
        {{{"status", "ok"},
          {"result",
           {{"user", {{"role", "Guru"}, {"site_id", json::array()}, {"id", nullptr}}},
            {"tokens", json::array({nullptr, {{"site_id", "1"}}})}}}},
         "login"},
    };
    for (const Case& c : cases) {
        replyAlways(c.envelope);
        // The same list serves every case, so it is emptied before each attempt.
        outcomes.seen.clear();
        auth().loginUser("g@x", "pw", outcomes.login());
        settle(10);
        EXPECT_EQ(outcomes.seen, std::vector<std::string>{c.outcome}) << c.envelope.dump();
        // Holds for the successful cases too: neither "none" nor an entry without token text
        // yields a token.
        EXPECT_FALSE(auth().token());
    }
    // A body that is not JSON at all, such as a proxy's error page, ends like a reply of the wrong
    // shape.
    answer = [](const engine::net::Sent&) { return replyWith("<html>Bad Gateway</html>"); };
    outcomes.seen.clear();
    auth().loginUser("g@x", "pw", outcomes.login());
    settle(10);
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"error:Unknown error"});
}

TEST_F(Auth, AutoLoginWithoutTokenAnswersBeforeItReturns) {
    auth().saveStoredLogin("g@x", std::nullopt);
    auth().autoLoginUser(outcomes.autoLogin());
    // Read before settle, so the callback must have run inside autoLoginUser. A caller has to be
    // ready for it before the call returns.
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"invalid"});
    settle(20);
    EXPECT_TRUE(sent.empty());
}

TEST_F(Auth, AutoLoginSignsInWithTheStoredTokenOrEndsInvalid) {
    auth().saveStoredLogin("", "tok");  // an empty e-mail counts as present
    replyAlways({{"status", "ok"}, {"result", user(1)}});
    auth().autoLoginUser(outcomes.autoLogin());
    settle(10);
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"login"});
    EXPECT_TRUE(engine::log::capturedContains("Attempting Auto Login..."));
    EXPECT_EQ(sent.at(0).headers.at("Authorization"), "Bearer tok");
    EXPECT_EQ(sent.at(0).url, "http://127.0.0.1:9/api/v1/users/me");

    // Two ways to fail with a stored token: the service refuses it, or accepts it but returns a
    // user whose role may not sign in.
    for (const json& reply : {json{{"status", "error"}, {"message", "expired"}},
                              json{{"status", "ok"}, {"result", user(1, "Customer")}}}) {
        // The earlier success left a user in the global, which would hide whether this attempt set
        // one.
        globalUserModel.reset();
        auth().saveStoredLogin("g@x", "tok");
        replyAlways(reply);
        outcomes.seen.clear();
        auth().autoLoginUser(outcomes.autoLogin());
        settle(10);
        EXPECT_EQ(outcomes.seen, std::vector<std::string>{"invalid"}) << reply.dump();
        EXPECT_FALSE(globalUserModel);
    }
}

TEST_F(Auth, RefusedRefreshKeepsTheSignedInUser) {
    auth().saveStoredLogin("g@x", "tok");
    replyAlways({{"status", "ok"}, {"result", user(1)}});
    auth().refreshUser(outcomes.refresh());
    settle(10);
    ASSERT_EQ(outcomes.seen, std::vector<std::string>{"success"});
    // Keeps the object itself, so the later comparison is by pointer: a refused refresh must leave
    // the same user in place, not an equal copy.
    std::shared_ptr<UserModel> before = globalUserModel;
    ASSERT_TRUE(before);

    replyAlways({{"status", "error"},
                 {"message", "Your session has expired: the access token is not valid."}});
    outcomes.seen.clear();
    auth().refreshUser(outcomes.refresh());
    settle(10);
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{
                                 "fail:Your session has expired: the access token is not valid."});
    EXPECT_EQ(globalUserModel, before);
    EXPECT_EQ(auth().token(), "tok");
}

// A call refused for the token is checked the way the start checks a stored login, with the
// provider's record: only a refusal of that too signs the provider out (the e-mail kept, the
// token dropped). An answer, a network failure or another refusal changes nothing, and an
// operation in progress keeps its outcome.
TEST_F(Auth, ARefusedTokenEndsTheSessionOnlyWhenTheCheckRefusesItToo) {
    // Only the message separates this reply from "another refusal" below; both have the status
    // "error", yet just this one ends the session.
    const json refused = {{"status", "error"}, {"message", kTokenRefusedText}};
    struct Case {
        const char* name;
        json check;  // null: a network failure
        bool ended;
    };
    const std::vector<Case> cases = {
        {"refused again", refused, true},
        {"accepted", {{"status", "ok"}, {"result", user(1)}}, false},
        {"a network failure", nullptr, false},
        {"another refusal",
         {{"status", "error"}, {"message", "The server could not complete the request."}},
         false},
    };
    for (const Case& c : cases) {
        // Each case signs in again, since the one before may have ended the session, and then
        // clears the traces of doing so.
        auth().saveStoredLogin("g@x", "tok");
        replyAlways({{"status", "ok"}, {"result", user(1)}});
        auth().refreshUser(outcomes.refresh());
        settle(10);
        ASSERT_TRUE(globalUserModel) << c.name;
        outcomes.seen.clear();
        sent.clear();
        answer = [&](const engine::net::Sent&) {
            engine::net::Reply r = replyWith(c.check.dump());
            // A null check is sent as the text "null", but the network error flag is what makes it
            // a failure to reach the service.
            r.networkError = c.check.is_null();
            return r;
        };
        int ended = 0;
        auth().checkRefusedToken([&] { ++ended; });
        // The second call starts no request and its callback is not run: one request is sent, and
        // ended reaches 1, not 2, when the session ends.
        auth().checkRefusedToken([&] { ++ended; });  // one check at a time
        settle(10);
        EXPECT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(ended, c.ended ? 1 : 0) << c.name;
        EXPECT_EQ(!globalUserModel, c.ended) << c.name;
        EXPECT_EQ(auth().token().has_value(), !c.ended) << c.name;
        EXPECT_EQ(keystoreToken().has_value(), !c.ended) << c.name;
        EXPECT_EQ(auth().email(), "g@x") << c.name;
    }
    // Signed out, nothing is asked.
    auth().logoutUser();
    settle(10);
    // Removes the sign-out's own request, so whatever is left afterwards could only come from the
    // check.
    sent.clear();
    auth().checkRefusedToken([] {});
    settle(10);
    EXPECT_TRUE(sent.empty());

    // A refresh under way when the check starts still gets its own outcome.
    auth().saveStoredLogin("g@x", "tok");
    replyAlways({{"status", "ok"}, {"result", user(1)}});
    auth().refreshUser(outcomes.refresh());
    auth().checkRefusedToken([] {});
    settle(10);
    // The list was last emptied in the final case, after its refresh, and the checks do not write
    // to it, so this single entry belongs to the refresh just started.
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"success"});
}

TEST_F(Auth, LogoutKeepsTheEmailAndDropsTheToken) {
    auth().saveStoredLogin("g@x", "tok");
    replyAlways({{"status", "ok"}, {"result", user(1)}});
    auth().refreshUser(outcomes.refresh());
    settle(10);
    ASSERT_TRUE(globalUserModel);
    sent.clear();
    auth().logoutUser();
    // Tested before settle: signing out on the device does not wait for the service's answer.
    EXPECT_FALSE(globalUserModel);
    settle(10);
    // The service is asked to end the sign-in, with the token it ends.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].url.find("users/logout"), std::string::npos);
    bool bearer = false;
    // The token has to be held for this request although the sign-out drops it from the stored
    // login.
    for (const auto& [name, value] : sent[0].headers) bearer |= value == "Bearer tok";
    EXPECT_TRUE(bearer);
    // Signed out already, a second sign-out asks nothing.
    sent.clear();
    auth().logoutUser();
    settle(10);
    EXPECT_TRUE(sent.empty());
    // The new instance reads storage, so this shows that the token is gone there and not only from
    // memory.
    AuthModule::resetInstance();
    EXPECT_EQ(auth().email(), "g@x");
    EXPECT_FALSE(auth().token());
    outcomes.seen.clear();
    auth().autoLoginUser(outcomes.autoLogin());
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"invalid"});
}

TEST_F(Auth, AnOldTokenInTheLoginFileMovesToTheKeystore) {
    // The old form of the login file, with the token beside the e-mail. The instance is reset
    // after writing, so that the file is read as at a new start.
    ASSERT_TRUE(engine::storage::writeJson(AuthModule::kStoreFile,
                                           {{"email", "g@x"}, {"token", "legacy"}}));
    AuthModule::resetInstance();
    EXPECT_EQ(auth().token(), "legacy");
    EXPECT_EQ(auth().email(), "g@x");
    EXPECT_EQ(keystoreToken(), "legacy");
    EXPECT_EQ(storedFile(), json({{"email", "g@x"}}));
    // The raw text is searched as well, so the token cannot remain anywhere in the file.
    const auto text = engine::storage::readText(AuthModule::kStoreFile);
    EXPECT_EQ(text.text.find("legacy"), std::string::npos);

    // Files of the wrong shape read as no stored login.
    for (const char* bad : {"[1]", "not json", R"({"email":5,"token":null})"}) {
        ASSERT_TRUE(engine::storage::writeText(AuthModule::kStoreFile, bad));
        // The keystore still holds the token moved above; unless it is removed, token() would find
        // it whatever the file says.
        engine::keystore::remove(AuthModule::kTokenKey);
        AuthModule::resetInstance();
        EXPECT_FALSE(auth().email()) << bad;
        EXPECT_FALSE(auth().token()) << bad;
    }
}

TEST_F(Auth, CleartextServerNeverSeesThePassword) {
    // Plain http is accepted for the loopback address the other tests use, but not for this host.
    // The refusal comes before anything is sent, and the user sees a connection error while the
    // log has the reason.
    config::mutableSettings().server = "http://api.quillora.example/";
    auth().loginUser("g@x", "pw", outcomes.login());
    settle(10);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(outcomes.seen, std::vector<std::string>{"error:Connection Error"});
    EXPECT_TRUE(engine::log::capturedContains("Refused to send a password in the clear"));
}

}  // namespace

namespace {

// Out of reach of the service, the stored login signs in from the last record of that very
// token; a refusal never does, another token never does, and signing out forgets the record.
TEST_F(Auth, OfflineTheStoredLoginSignsInFromItsLastRecordOnly) {
    // This online sign-in leaves the record that the cases below rely on, tied to the token "t7".
    replyAlways({{"status", "ok"},
                 {"result", {{"user", user(7)}, {"tokens", {{{"site_id", 7}, {"token", "t7"}}}}}}});
    auth().loginUser("g@x", "pw", outcomes.login());
    settle(20);
    ASSERT_TRUE(globalUserModel);
    const auto dropped = [](const engine::net::Sent&) {
        engine::net::Reply r;
        r.networkError = true;
        r.failure = engine::net::Failure::Unknown;
        return r;
    };
    struct Case {
        const char* name;
        bool sameToken;
        bool refused;
        bool signsIn;
    };
    for (const Case& c : std::vector<Case>{{"no network", true, false, true},
                                           {"refused", true, true, false},
                                           {"another token", false, false, false}}) {
        AuthModule::resetInstance();
        // The user is a global and survives the reset of the instance, so a new start has to clear
        // it separately.
        globalUserModel.reset();
        // Replaced before auth() is used again, so the stored token no longer matches the one the
        // record was kept for.
        if (!c.sameToken) engine::keystore::set(AuthModule::kTokenKey, "other");
        // The two lambdas have different types, so one branch is made a std::function to give the
        // conditional a common type.
        answer = c.refused ? std::function<engine::net::Reply(const engine::net::Sent&)>(
                                 [](const engine::net::Sent&) {
                                     return replyWith(R"({"status":"error","message":"expired"})");
                                 })
                           : dropped;
        Outcomes seen;
        auth().autoLoginUser(seen.autoLogin());
        settle(20);
        EXPECT_EQ(seen.seen, std::vector<std::string>{c.signsIn ? "login" : "invalid"}) << c.name;
        EXPECT_EQ(auth().signedInOffline(), c.signsIn) << c.name;
        if (c.signsIn) {
            ASSERT_TRUE(globalUserModel) << c.name;
            // No reply was received, so the name can only come from the kept record.
            EXPECT_EQ(globalUserModel->firstname(), "Gale");
        }
        // Puts the first token back, so that each case starts from the same login whatever the
        // last one did to it.
        engine::keystore::set(AuthModule::kTokenKey, "t7");
    }
    // The last case ended without a signed-in user, and the record must still go. It is gone by
    // the time the call returns, as there is no settle before the check.
    auth().logoutUser();
    EXPECT_FALSE(engine::storage::fileExists(AuthModule::kLastUserFile));
}

}  // namespace
