#include "engine/widget/Turning.h"

#include <gtest/gtest.h>

#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"

using namespace engine;

// The mark turns while it is on screen; hidden, it asks for no frame and turns again once
// shown; removed, its listener goes.
TEST(Turning, TurnsOnlyWhileShownAndGoesWithItsObject) {
    HeadlessRuntime rt(RuntimeConfig{});
    setDisplayChangeHandler([&] { rt.loop().requestFrame(); });  // as the window draws changes
    auto screen = Group::create();
    rt.stage()->insert(screen);
    auto mark = display::newRect(40, 40);
    screen->insert(mark);
    widget::turnWhileShown(mark, 10);
    rt.advance(1000);
    EXPECT_NEAR(mark->rotation(), 300, 10) << "10 degrees a frame";

    screen->setVisible(false);  // its screen left for another
    rt.advance(1000);
    const double hiddenAt = mark->rotation();
    rt.advance(1000);
    EXPECT_DOUBLE_EQ(mark->rotation(), hiddenAt);
    EXPECT_EQ(rt.loop().activeFrameListenerCount(), 0u);
    EXPECT_LT(rt.loop().nextDue(), 0) << "a hidden mark wakes nobody";

    screen->setVisible(true);
    rt.advance(100);
    EXPECT_GE(mark->rotation(), hiddenAt + 20);

    mark->removeSelf();
    rt.advance(100);
    EXPECT_EQ(rt.loop().frameListenerCount(), 0u);
    EXPECT_LT(rt.loop().nextDue(), 0);
    setDisplayChangeHandler(nullptr);
}
