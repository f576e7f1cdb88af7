// Every screen, once its loads have been answered and its entrance has ended, asks for nothing:
// no frame listener that keeps frames running, no timer (but, for a signed-in provider, the look
// at new orders, most of a minute away). A phone at rest sleeps; a screen that keeps a listener
// alive wakes it 30 times a second with nothing to draw.
#include <gtest/gtest.h>

#include "Services/OrdersApi.h"
#include "_support/RunningApp.h"
#include "core/Globals.h"
#include "core/SceneNames.h"
#include "modules/neworders/NewOrdersWatch.h"
#include "server/SeedIds.h"

namespace quillora::test {

namespace {

struct Screen {
    const char* what;
    std::string scene;  // empty: stay where the steps lead
    nlohmann::json params;
    std::string steps;  // driver lines after going there
};

class ScreensAtRest : public RunningApp {
  protected:
    void check(const std::vector<Screen>& screens) {
        for (const Screen& s : screens) {
            SCOPED_TRACE(s.what);
            if (!s.scene.empty()) go(s.scene, s.params);
            if (!s.steps.empty()) {
                ASSERT_EQ(run(s.steps), "");
            }
            rt->settle();
            rt->advance(1000);  // fades, scrolls and the scene's transition end
            EXPECT_EQ(rt->loop().activeFrameListenerCount(), 0u) << "frames keep running";
            const double due = rt->loop().nextDue();
            if (!globalUserModel || due < 0)
                EXPECT_LT(due, 0) << "a timer is still scheduled";
            else
                EXPECT_GE(due - rt->loop().now(), NewOrdersWatch::kPeriodMs / 2)
                    << "a timer is due soon";
            while (engine::native::topAlert()) engine::native::pressAlertButton(1);
            rt->settle();
        }
    }
};

}  // namespace

TEST_F(ScreensAtRest, SignedOut) {
    start(sharedServer().baseUrl());
    check({
        {"welcome", "", {}, ""},
        {"login", kLoginScene, {}, ""},
        {"reset password", kResetPasswordScene, {}, ""},
    });
}

TEST_F(ScreensAtRest, SignedIn) {
    start(sharedServer().baseUrl());
    ASSERT_TRUE(signIn("guru@demo.quillora"));
    nlohmann::json newOrder;
    OrdersApi::init().getOrder(seed::kNewJane, [&](const nlohmann::json& reply, RequestId) {
        newOrder = reply.value("result", nlohmann::json());
    });
    rt->settle();
    ASSERT_TRUE(newOrder.is_object());
    const nlohmann::json order = {{"order_id", seed::kGuruPromoted}};
    auto tab = [&](int n) {
        nlohmann::json p = order;
        p["tab"] = n;
        return p;
    };
    check({
        {"dashboard", kDashboardScene, {}, ""},
        {"new orders", kNewOrdersScene, {}, ""},
        {"a new order, its services loaded", kNewOrderScene, {{"order", newOrder}}, ""},
        {"my orders", kMyOrdersScene, {}, ""},
        {"all orders", kAllOrdersScene, {}, ""},
        {"an order's status", kOrderScene, tab(1), ""},
        {"an order's info", kOrderScene, tab(2), ""},
        {"an order's ticket", kOrderScene, tab(3), ""},
        {"the ticket's catalogue, loaded", kOrderScene, tab(3), "press Add\n"},
        {"clients", kClientsScene, {}, ""},
        {"availability", kAvailabilityScene, {}, ""},
        {"wallet", kWalletScene, {}, ""},
        {"profile", kProfileScene, {}, ""},
        {"supplies", kSuppliesScene, {}, ""},
        {"support", kSupportScene, {}, ""},
        {"support's alert", kSupportScene, {}, "press \"Contact support\"\n"},
        {"the live chat, loaded",
         kSupportScene,
         {},
         "press \"Contact support\"\nalert \"Live Chat\"\nsettle\nexpect-scene " + kWebViewScene +
             "\n"},
    });
}

TEST_F(ScreensAtRest, InTraining) {
    start(sharedServer().baseUrl());
    ASSERT_TRUE(signIn("trainee@demo.quillora"));
    check({
        {"guide", kGuideScene, {}, ""},
        {"a tutorial page, loaded",
         kGuideScene,
         {},
         "tap \"Safety first\"\nsettle\nexpect-scene " + kTutorialScene + "\n"},
    });
}

}  // namespace quillora::test
