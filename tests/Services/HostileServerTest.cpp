// The service's calls against a hostile server of the test's own on loopback, over the real
// network: what leaves the app when the server sends it elsewhere.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Services/userService.h"
#include "_support/LoopPump.h"
#include "_support/LoopbackServer.h"
#include "_support/ServicesFixture.h"
#include "modules/auth/AuthModule.h"

namespace {

struct Seen {
    std::string path;
    std::string authorization;  // empty when none came
};

class HostileServer : public ::testing::Test {
  protected:
    void SetUp() override {
        // Whatever reaches the other site is recorded and answered as a success.
        elsewhere.server().Get(
            R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
                std::lock_guard lock(mutex);
                seenElsewhere.push_back({req.path, req.get_header_value("Authorization")});
                res.set_content("1", "text/plain; charset=utf-8");
            });
        elsewhere.start();
        service.server().Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            seenAtService.push_back({req.path, req.get_header_value("Authorization")});
            res.set_redirect(elsewhere.url(req.path), 302);
        });
        service.start();
        state = std::make_unique<svctest::ServiceState>(service.url("/"));
        AuthModule::getInstance().saveStoredLogin("guru@demo.quillora", "t0k");
    }
    void TearDown() override { state.reset(); }

    testsupport::RealLoop pump;
    LoopbackServer service, elsewhere;
    std::unique_ptr<svctest::ServiceState> state;
    std::mutex mutex;
    std::vector<Seen> seenAtService, seenElsewhere;
};

}  // namespace

// The radius change goes to the older service with the bearer token; a reply that sends it to
// another site is followed there without the token.
TEST_F(HostileServer, ARedirectToAnotherSiteGetsNoToken) {
    std::optional<std::optional<double>> result;
    userService::updateUser(
        7, [&](std::optional<double> n) { result = n; }, "ServiceRadius", 12);
    ASSERT_TRUE(pump.pumpUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, 1.0);
    std::lock_guard lock(mutex);
    ASSERT_EQ(seenAtService.size(), 1u);
    EXPECT_EQ(seenAtService[0].authorization, "Bearer t0k");
    ASSERT_EQ(seenElsewhere.size(), 1u);
    EXPECT_EQ(seenElsewhere[0].path, "/api/user/updateUser.php");
    EXPECT_EQ(seenElsewhere[0].authorization, "");
}
