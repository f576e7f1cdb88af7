// The welcome screen in the running app: the logo and tagline fade with the scroll.
#include <gtest/gtest.h>

#include "_support/RunningApp.h"
#include "core/SceneNames.h"
#include "ui/welcome/WelcomeView.h"

namespace {

class WelcomeScreen : public quillora::test::RunningApp {
  protected:
    void SetUp() override {
        RunningApp::SetUp();
        start(sharedServer().baseUrl());
    }
};

}  // namespace

TEST_F(WelcomeScreen, WelcomeLogoFollowsTheScrollOnlyWhileShown) {
    // Expected alpha is 1 + y/400 held within 0 to 1: -200 gives 0.5, -900 stays at 0, and 150,
    // past the top, stays at 1.
    const struct {
        double y, alpha;
    } cases[] = {{0, 1}, {-200, 0.5}, {-400, 0}, {-900, 0}, {150, 1}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(WelcomeView::fadeForOffset(c.y), c.alpha) << c.y;

    ASSERT_EQ(current(), kWelcomeScene);
    // This pointer is used again after both scene changes below, so the test relies on the view
    // outliving its time off screen.
    auto* welcome = dynamic_cast<WelcomeView*>(rt->composer().currentScene());
    ASSERT_NE(welcome, nullptr);
    rt->advance(400);
    EXPECT_TRUE(welcome->isFollowingScroll());
    welcome->scrollView()->setContentPosition(0, -200);
    // The fade is checked only after time has advanced, not straight after the scroll position is
    // set.
    rt->advance(50);
    EXPECT_DOUBLE_EQ(welcome->logo()->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(welcome->tagline()->alpha(), 0.5);

    gotoScene(kLoginScene);
    rt->settle();
    EXPECT_FALSE(welcome->isFollowingScroll()) << "stopped when the screen hid";
    gotoScene(kWelcomeScene);
    rt->settle();
    rt->advance(400);
    EXPECT_TRUE(welcome->isFollowingScroll());
    // The view was left at -200 with alpha 0.5, so 0 and 1 here show that coming back resets both.
    EXPECT_EQ(welcome->scrollView()->getContentPosition().y, 0) << "back on the first page";
    EXPECT_DOUBLE_EQ(welcome->logo()->alpha(), 1);
}
