// How long tokens live: their lifetime setting, sign-out, and the sign-ins kept per user.
// A token that is no longer accepted is refused as an unknown one is, so the app meets one
// refusal whatever the reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "server/ApiClient.h"
#include "server/Db.h"

using nlohmann::json;
using quillora::test::ApiClient;
using quillora::test::DevServer;
using quillora::test::isOk;

namespace {

const std::string kRefused = "Your session has expired: the access token is not valid.";

// A database file of the test's own, so the test can age tokens while the server runs.
class ServerTokensTest : public ::testing::Test {
  protected:
    std::string file = (std::filesystem::temp_directory_path() /
                        ("quillora-tokens-" + std::to_string(getpid()) + ".db"))
                           .string();

    void SetUp() override { removeFiles(); }
    void TearDown() override { removeFiles(); }
    void removeFiles() {
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file + suffix);
    }
    // Moves every token's issue time back by that many seconds.
    void ageTokens(int64_t seconds) {
        qserver::Db db;
        db.open(file);
        db.run("UPDATE tokens SET created = created - ?", seconds);
    }
    static std::string me(ApiClient& api, const std::string& token) {
        json reply = api.post("users/me", {}, token);
        return isOk(reply) ? "ok" : reply.value("message", "");
    }
};

TEST_F(ServerTokensTest, TokensExpireAfterTheirLifetime) {
    constexpr int64_t kDay = 24 * 3600;
    struct Case {
        std::string lifetime;  // the setting, days when it names no unit
        int64_t age;           // seconds since the sign-in
        bool accepted;
    } cases[] = {
        {"", 29 * kDay, true},  // 30 days by default
        {"", 31 * kDay, false},   {"2", kDay, true},         {"2", 3 * kDay, false},
        {"12h", 11 * 3600, true}, {"12h", 13 * 3600, false},
    };
    for (const Case& c : cases) {
        removeFiles();
        std::vector<std::string> args = {"--db", file};
        if (!c.lifetime.empty()) args.insert(args.end(), {"--token-lifetime", c.lifetime});
        DevServer server(args);
        ApiClient api(server);
        json login = api.loginResult("guru@demo.quillora");
        ASSERT_TRUE(login.is_object());
        const std::string token = api.login("guru@demo.quillora");
        const int64_t created = login["tokens"][0]["created"];
        EXPECT_EQ(login["tokens"][0]["expires"].get<int64_t>() - created,
                  c.lifetime == ""    ? 30 * kDay
                  : c.lifetime == "2" ? 2 * kDay
                                      : 12 * 3600);
        ageTokens(c.age);
        EXPECT_EQ(me(api, token), c.accepted ? "ok" : kRefused)
            << c.lifetime << " after " << c.age << " s";
        auto radius = api.get("/api/user/updateUser.php?user=2&column=ServiceRadius&new=20", token);
        ASSERT_TRUE(radius);
        EXPECT_EQ(radius->body, c.accepted ? "1" : "0");
    }
}

TEST_F(ServerTokensTest, SignOutEndsThatSignInsTokensOnly) {
    DevServer server({"--db", file});
    ApiClient api(server);
    json first = api.loginResult("guru@demo.quillora");
    const std::string kept = api.login("guru@demo.quillora");
    ASSERT_EQ(first["tokens"].size(), 2u);
    std::string own, other;
    for (const json& t : first["tokens"]) (t["site_id"] == 1 ? own : other) = t["token"];
    json out = api.post("users/logout", {}, own);
    ASSERT_TRUE(isOk(out)) << out.dump();
    EXPECT_EQ(out["result"]["revoked"], 2);
    EXPECT_EQ(me(api, own), kRefused);
    EXPECT_EQ(api.post("services/list", {{"site_id", "2"}}, other)["message"], kRefused);
    EXPECT_EQ(api.post("users/logout", {}, own)["message"], kRefused);
    // The other sign-in (another phone) goes on.
    EXPECT_EQ(me(api, kept), "ok");
    // A token of another site may end its sign-in too.
    json third = api.loginResult("guru@demo.quillora");
    for (const json& t : third["tokens"]) {
        if (t["site_id"] == 2) {
            EXPECT_TRUE(isOk(api.post("users/logout", {}, t["token"])));
        }
    }
    for (const json& t : third["tokens"]) EXPECT_EQ(me(api, t["token"]), kRefused);
}

TEST_F(ServerTokensTest, ASignInEndsTheTokensOfAllButTheLatestSignIns) {
    DevServer server({"--db", file});
    ApiClient api(server);
    std::vector<std::string> tokens;
    for (int i = 0; i < 11; ++i) tokens.push_back(api.login("guru@demo.quillora"));
    EXPECT_EQ(me(api, tokens[0]), kRefused);
    for (int i = 1; i < 11; ++i) EXPECT_EQ(me(api, tokens[i]), "ok") << i;
    qserver::Db db;
    db.open(file);
    // Two tokens (one per site) for each sign-in kept.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM tokens WHERE user_id = 2"), 20);
}

}  // namespace
