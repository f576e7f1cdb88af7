/*
 * Drives a scroll view with simulated fingers and a clock moved by hand, then compares content
 * positions, scroll phases and hit results. Time matters as much as distance here: a lift right
 * after a quick move lets the content coast, while a rest before the lift stops it where it is.
 * The tests therefore alternate touches with advances of the runtime's clock. They also cover
 * programmed scrolling, locking, clipping, single-axis scrolling and a button giving its touch to
 * the view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/widget/Button.h"
#include "engine/widget/ScrollView.h"

using namespace engine;
using namespace engine::widget;

namespace {

// A 600 x 400 view at (100, 100) over 2,000 units of content.
class ScrollViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ScrollViewOptions o;
        o.left = 100;
        o.top = 100;
        o.width = 600;
        o.height = 400;
        o.scrollHeight = 2000;
        o.horizontalScrollDisabled = true;
        // Collects the phases in order for the tests to examine; the listener refers to the
        // fixture, which owns both the view and the list.
        o.listener = [this](const ScrollEvent& e) { phases.push_back(e.phase); };
        view = newScrollView(o);
        rt.stage()->insert(view);
    }
    // A drag in steps of one frame each.
    void drag(double x0, double y0, double x1, double y1, int steps = 5, bool lift = true) {
        // Time advances before each move, so the view sees a finger with a speed. From (300, 400)
        // to (320, 300) in 5 steps, each frame moves by 4 across and 20 up. With lift false, touch
        // 1 stays down for the test to continue.
        rt.touch(TouchPhase::Began, x0, y0, 1);
        for (int i = 1; i <= steps; ++i) {
            rt.advance(EventLoop::kFrameIntervalMs);
            rt.touch(TouchPhase::Moved, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, 1);
        }
        if (lift) rt.touch(TouchPhase::Ended, x1, y1, 1);
    }
    // Zero shows the top of the content and negative values show what lies further down. The
    // lowest position is 400 - 2000, which is -1600.
    double y() const { return view->getContentPosition().y; }

    HeadlessRuntime rt;
    std::shared_ptr<ScrollView> view;
    std::vector<ScrollPhase> phases;
};

}  // namespace

TEST_F(ScrollViewTest, InsertedObjectsAreContentAndFollowTheFinger) {
    auto r = display::newRect(50, 50);
    view->insert(r);
    // The view passes the object on to its content group, so that it moves when the content
    // scrolls.
    EXPECT_EQ(r->parent(), view->content().get());

    drag(300, 400, 320, 300, 5, false);
    EXPECT_DOUBLE_EQ(y(), -100);
    EXPECT_DOUBLE_EQ(view->getContentPosition().x, 0);  // horizontal scrolling is off
    rt.advance(300);                                    // the finger rests: no flick
    rt.touch(TouchPhase::Ended, 320, 300, 1);
    rt.advance(1000);
    EXPECT_DOUBLE_EQ(y(), -100);
    EXPECT_EQ(phases.front(), ScrollPhase::Began);
    EXPECT_EQ(phases.back(), ScrollPhase::Ended);
    // One phase for each of the five drag steps.
    EXPECT_EQ(std::count(phases.begin(), phases.end(), ScrollPhase::Moved), 5);
}

TEST_F(ScrollViewTest, FlickCoastsThenStopsInsideTheRange) {
    drag(300, 450, 300, 250, 4);  // 200 units in 4 frames
    const double atLift = y();
    rt.advance(100);
    EXPECT_LT(y(), atLift);  // still moving
    EXPECT_TRUE(view->isMoving());
    rt.advance(5000);
    EXPECT_FALSE(view->isMoving());
    // At 50 units a frame the flick must carry the content over 100 units further than the finger
    // did.
    EXPECT_LT(y(), atLift - 100);
    EXPECT_GE(y(), view->minContentY());
    EXPECT_LE(y(), 0);
}

TEST_F(ScrollViewTest, ByTheEndsItSpringsBackOrClamps) {
    drag(300, 150, 300, 450, 3, false);  // pulled down past the top
    EXPECT_GT(y(), 0);
    // The finger moved 300 units down from the top position, but the content follows by less.
    EXPECT_LT(y(), 300);  // resists past the end
    rt.touch(TouchPhase::Ended, 300, 450, 1);
    rt.advance(2000);
    EXPECT_DOUBLE_EQ(y(), 0);

    // A hard flick towards the bottom ends exactly at the last position.
    view->setContentPosition(0, -1500);
    // The drag covers 360 units from -1500, which would reach -1860, so the view has to come back
    // to its limit of -1600.
    drag(300, 480, 300, 120, 2);
    rt.advance(5000);
    EXPECT_DOUBLE_EQ(y(), view->minContentY());
    EXPECT_DOUBLE_EQ(view->minContentY(), -1600);

    view->setBounceEnabled(false);
    drag(300, 150, 300, 450, 3, false);
    // Inside the range the content follows the finger one to one: -1600 + 300 is -1300.
    EXPECT_DOUBLE_EQ(y(), -1300);
    view->setContentPosition(0, 0);
    drag(300, 150, 300, 450, 3);
    // Without bounce the same pull from the top does not move the content past zero at all.
    EXPECT_DOUBLE_EQ(y(), 0);
}

TEST_F(ScrollViewTest, ScrollToPositionLandsExactlyAndCompletesOnce) {
    int completed = 0;
    ScrollToOptions to;
    to.y = -1234.5;
    to.time = 500;
    to.onComplete = [&] { ++completed; };
    view->scrollToPosition(to);
    rt.advance(250);
    EXPECT_LT(y(), 0);
    EXPECT_GT(y(), -1234.5);
    // 250 + 300 ms goes past the 500 ms duration, so the scroll has ended at exactly the requested
    // position.
    rt.advance(300);
    EXPECT_DOUBLE_EQ(y(), -1234.5);
    // Extra time after the end, to show that the completion does not run a second time.
    rt.advance(500);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(view->isMoving());

    to.y = -10;
    to.time = 0;  // at once; the completion still runs after the call
    view->scrollToPosition(to);
    EXPECT_DOUBLE_EQ(y(), -10);
    // The count is still the one from the first scroll; the new completion waits until the clock
    // moves.
    EXPECT_EQ(completed, 1);
    rt.advance(1);
    EXPECT_EQ(completed, 2);
}

TEST_F(ScrollViewTest, ALockedViewLetsTouchesThrough) {
    int below = 0;
    auto under = display::newRect(800, 800);
    under->setPosition(400, 400);
    // The comma expression counts the touch and then returns true, which marks it as handled.
    under->addTouchListener([&](const TouchEvent&) { return ++below, true; });
    // Index 0 puts the rectangle beneath the view that is already on the stage, so it is touched
    // only through the view.
    rt.stage()->insert(0, under);
    view->setIsLocked(true);
    drag(300, 400, 300, 200);
    EXPECT_DOUBLE_EQ(y(), 0);
    EXPECT_GT(below, 0);
    EXPECT_TRUE(phases.empty());
}

TEST_F(ScrollViewTest, AChildHandsItsTouchOverAndIsNotReleased) {
    int released = 0;
    std::vector<TouchPhase> buttonPhases;
    ShapeButtonOptions o;
    o.width = 200;
    o.height = 100;
    o.x = 300;
    o.y = 300;  // in content coordinates: (400, 400) on screen
    o.onRelease = [&](const TouchEvent&) { ++released; };
    auto b = newShapeButton(o);
    b->onEvent = [&](const TouchEvent& e) {
        buttonPhases.push_back(e.phase);
        // The touch began at 400, so the move to 390 is 10 units and stays with the button. The
        // move to 370 is 30 units, above the limit of 20, and hands the touch to the view.
        if (e.phase == TouchPhase::Moved && std::abs(e.y - e.yStart) > 20) view->takeFocus(e);
    };
    view->insert(b);

    rt.touch(TouchPhase::Began, 400, 400, 1);
    EXPECT_TRUE(b->isShowingOver());
    rt.touch(TouchPhase::Moved, 400, 390, 1);
    EXPECT_DOUBLE_EQ(y(), 0);                  // the button still has it
    rt.touch(TouchPhase::Moved, 400, 370, 1);  // hand-over point
    EXPECT_FALSE(b->isShowingOver());
    rt.touch(TouchPhase::Moved, 400, 300, 1);
    // Scrolling counts from the hand-over at 370, not from the start at 400: 300 - 370 is -70. The
    // content does not jump by the distance the button had already used.
    EXPECT_DOUBLE_EQ(y(), -70);  // continues from where the view took over
    rt.touch(TouchPhase::Ended, 400, 300, 1);
    EXPECT_EQ(released, 0);
    using enum engine::TouchPhase;
    // The button records the second move before handing over, then gets Cancelled in place of the
    // later move and lift, which is why it is not released.
    EXPECT_EQ(buttonPhases, (std::vector<TouchPhase>{Began, Moved, Moved, Cancelled}));
    EXPECT_EQ(phases.front(), ScrollPhase::Began);
    EXPECT_EQ(phases.back(), ScrollPhase::Ended);
}

TEST_F(ScrollViewTest, ContentOutsideTheViewIsClipped) {
    auto r = display::newRect(100, 100);
    r->setPosition(50, 1000);  // far below the view's bottom edge
    view->insert(r);
    // The content starts at (100, 100) on screen, so the object's centre is at (150, 1100). The
    // view ends at 500, so a touch there must not find it.
    auto hits = rt.touches().hitTest(150, 1100);
    EXPECT_EQ(std::find(hits.begin(), hits.end(), r.get()), hits.end());
    // Scrolled by -900, the same centre comes to 100 + 1000 - 900, which is 200 and inside the
    // view.
    view->setContentPosition(0, -900);
    hits = rt.touches().hitTest(150, 200);
    EXPECT_NE(std::find(hits.begin(), hits.end(), r.get()), hits.end());
}

TEST(ScrollViewAxes, EachDirectionScrollsOnlyWhenOn) {
    HeadlessRuntime rt;
    struct Case {
        bool horizontalOff, verticalOff;
        double wantX, wantY;
    };
    // The same drag of 100 left and 80 up is used for each case; a direction that is off must stay
    // at 0.
    for (const Case& c :
         {Case{false, true, -100, 0}, Case{true, false, 0, -80}, Case{false, false, -100, -80}}) {
        ScrollViewOptions o;
        o.left = 0;
        o.top = 0;
        o.width = 400;
        o.height = 400;
        o.scrollWidth = 1000;
        o.scrollHeight = 1000;
        o.horizontalScrollDisabled = c.horizontalOff;
        o.verticalScrollDisabled = c.verticalOff;
        auto view = newScrollView(o);
        rt.stage()->insert(view);
        rt.touch(TouchPhase::Began, 300, 300, 1);
        rt.advance(100);
        rt.touch(TouchPhase::Moved, 200, 220, 1);
        // The finger rests before lifting, so no coasting adds to the distance dragged.
        rt.advance(300);
        rt.touch(TouchPhase::Ended, 200, 220, 1);
        EXPECT_DOUBLE_EQ(view->getContentPosition().x, c.wantX);
        EXPECT_DOUBLE_EQ(view->getContentPosition().y, c.wantY);
        // Takes this view away so that the next case's view is not stacked on top of it.
        view->removeSelf();
    }
}
