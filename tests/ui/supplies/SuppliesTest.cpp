// The supplies screen: its buttons open their shops.
#include "_support/RunningApp.h"
#include "core/SceneNames.h"
#include "ui/common/Screen.h"
#include "ui/supplies/SuppliesView.h"

using quillora::test::DevServer;

namespace {
class SuppliesScreen : public quillora::test::RunningApp {};
}  // namespace

TEST_F(SuppliesScreen, SuppliesButtonsOpenTheirShops) {
    DevServer server;
    // The two overrides give these shops addresses that the script can tell apart. The norton.png
    // button is checked against the configured shopSupplies page instead.
    start(server.baseUrl(), {{"shop_bags", "https://shops.example/bags"},
                             {"shop_print", "https://shops.example/print"}});
    ASSERT_TRUE(signIn("guru@demo.quillora"));
    // Going through the dashboard first puts it on the stack, which is why the back button at the
    // end leads there.
    go(kDashboardScene);
    go(kSuppliesScene);
    auto* view = static_cast<SuppliesView*>(rt->composer().currentScene());
    ASSERT_EQ(view->frame()->buttons().size(), 4u);
    const ui::ScreenMetrics s = ui::screen();
    // The screen height less 140 is the floor of the scroll height; four buttons may need more,
    // hence "at least".
    EXPECT_GE(view->frame()->scrollView()->scrollHeight(), s.screenHeight - 140);
    EXPECT_EQ(run("expect-text Supplies\nshot supplies\ntap bags.png\nexpect-url "
                  "https://shops.example/bags\n"
                  "tap vistaprint.png\nexpect-url https://shops.example/print\n"
                  "tap norton.png\n"),
              "");
    EXPECT_EQ(rt->openedURLs().back(), config::settings().shopSupplies);
    EXPECT_EQ(run("tap backIcn@3x.png\nsettle\n"), "");
    EXPECT_EQ(current(), kDashboardScene);
}
