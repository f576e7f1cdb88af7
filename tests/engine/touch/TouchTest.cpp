// Touches: from the topmost object down until handled, focus, taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/Alerts.h"
#include "engine/transition/Transition.h"

using namespace engine;

namespace {
// The phase as the log lines below spell it.
std::string text(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "?";
}

std::shared_ptr<RectShape> rectAt(const GroupRef& parent, double x, double y, double w, double h,
                                  const std::string& name) {
    auto r = display::newRect(w, h);
    r->setPosition(x, y);
    r->name = name;
    parent->insert(r);
    return r;
}
}  // namespace

TEST(Touches, PropagateFromTopmostUntilHandled) {
    HeadlessRuntime rt;
    std::vector<std::string> seen;
    auto group = Group::create();
    rt.stage()->insert(group);
    auto bottom = rectAt(group, 100, 100, 100, 100, "bottom");
    auto top = rectAt(group, 100, 100, 50, 50, "top");
    group->addTouchListener([&](const TouchEvent& e) {
        seen.push_back("group " + text(e.phase));
        return false;
    });
    bottom->addTouchListener([&](const TouchEvent& e) {
        seen.push_back("bottom " + text(e.phase));
        return true;
    });
    top->addTouchListener([&](const TouchEvent& e) {
        seen.push_back("top " + text(e.phase));
        return false;
    });
    rt.touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(seen, (std::vector<std::string>{"top began", "bottom began"}));
    seen.clear();
    rt.touch(TouchPhase::Ended, 140, 140);  // outside top, inside bottom
    EXPECT_EQ(seen, (std::vector<std::string>{"bottom ended"}));
}

TEST(Touches, FocusSendsEveryEventOfThatTouchToOneObject) {
    HeadlessRuntime rt;
    std::vector<std::string> seen;
    auto a = rectAt(rt.stage(), 100, 100, 50, 50, "a");
    auto b = rectAt(rt.stage(), 300, 100, 50, 50, "b");
    a->addTouchListener([&](const TouchEvent& e) {
        seen.push_back("a " + text(e.phase) + " " + std::to_string(e.id));
        if (e.phase == TouchPhase::Began) rt.touches().setFocus(a.get(), e.id);
        return true;
    });
    b->addTouchListener([&](const TouchEvent& e) {
        seen.push_back("b " + text(e.phase) + " " + std::to_string(e.id));
        return true;
    });
    rt.touch(TouchPhase::Began, 100, 100, 1);
    rt.touch(TouchPhase::Began, 300, 100, 2);  // a second finger is not focused
    rt.touch(TouchPhase::Moved, 300, 100, 1);  // over b, but focused on a
    rt.touch(TouchPhase::Ended, 300, 100, 1);
    rt.touch(TouchPhase::Ended, 300, 100, 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"a began 1", "b began 2", "a moved 1", "a ended 1",
                                              "b ended 2"}));
}

TEST(Touches, TapsCountAndAMovedTouchIsNoTap) {
    HeadlessRuntime rt;
    auto r = rectAt(rt.stage(), 100, 100, 80, 80, "r");
    std::vector<int> taps;
    r->addTapListener([&](const TapEvent& e) {
        taps.push_back(e.numTaps);
        return true;
    });
    rt.touch(TouchPhase::Began, 100, 100);
    rt.touch(TouchPhase::Ended, 102, 101);
    rt.advance(100);
    rt.touch(TouchPhase::Began, 100, 100);
    rt.touch(TouchPhase::Ended, 100, 100);
    rt.advance(1000);
    rt.touch(TouchPhase::Began, 80, 100);
    rt.touch(TouchPhase::Moved, 120, 100);
    rt.touch(TouchPhase::Ended, 120, 100);
    EXPECT_EQ(taps, (std::vector<int>{1, 2}));
}

// A native alert is modal: while it is up nothing under it is touched, a touch that was under
// way when it opened is cancelled (so a button lets go of its press), and once it is answered
// the screen takes touches again.
TEST(Touches, AnOpenAlertTakesEveryTouch) {
    HeadlessRuntime rt;
    std::vector<std::string> seen;
    auto r = rectAt(rt.stage(), 100, 100, 100, 100, "r");
    r->addTouchListener([&](const TouchEvent& e) {
        seen.push_back(text(e.phase) + " " + std::to_string(e.id));
        return true;
    });
    int taps = 0;
    r->addTapListener([&](const TapEvent&) { return ++taps > 0; });

    rt.touch(TouchPhase::Began, 100, 100, 1);  // a touch under way when the alert opens
    native::showAlert("Error!", "Try again", {"OK"});
    rt.touch(TouchPhase::Began, 110, 110, 2);
    rt.touch(TouchPhase::Ended, 110, 110, 2);
    rt.touch(TouchPhase::Ended, 100, 100, 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 1", "cancelled 1"}));
    EXPECT_EQ(taps, 0);

    native::pressAlertButton(1);
    seen.clear();
    rt.touch(TouchPhase::Began, 100, 100, 3);
    rt.touch(TouchPhase::Ended, 100, 100, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 3", "ended 3"}));
    EXPECT_EQ(taps, 1);
}

TEST(Touches, ASmallObjectTakesTouchesOverItsTargetAroundWhatItDraws) {
    HeadlessRuntime rt;
    std::vector<std::string> tapped;
    auto tapsOf = [&](const std::shared_ptr<DisplayObject>& o) {
        o->addTapListener([&tapped, o](const TapEvent&) {
            tapped.push_back(o->name);
            return true;
        });
    };
    auto row = rectAt(rt.stage(), 400, 400, 800, 300, "row");
    tapsOf(row);
    // Two 50-unit icons 70 apart with 94-unit targets: 24 units of their targets overlap.
    auto left = rectAt(rt.stage(), 300, 400, 50, 50, "left");
    auto right = rectAt(rt.stage(), 370, 400, 50, 50, "right");
    // A group at half scale draws 40 units (80 of its own): its target is still 94 on screen.
    auto scaled = Group::create();
    scaled->name = "scaled";
    scaled->setPosition(600, 400);
    scaled->setScale(0.5);
    rectAt(scaled, 0, 0, 80, 80, "scaled's picture");
    rt.stage()->insert(scaled);
    for (const auto& o : std::vector<std::shared_ptr<DisplayObject>>{left, right, scaled}) {
        o->setMinTouchSize(94);
        tapsOf(o);
    }
    struct Case {
        double x, y;
        const char* taken;
    } cases[] = {
        {300, 400, "left"},            // on what it draws
        {300 - 46, 400 - 46, "left"},  // inside the target's corner
        {300 - 48, 400, "row"},        // just beyond it
        {300, 400 + 48, "row"},
        {330, 400, "right"},  // where both targets reach, the one on top
        {370 + 46, 400, "right"},
        {600 + 46, 400, "scaled"},  // the scaled group's target is measured on screen
        {600 + 48, 400, "row"},
        {600, 400 - 30, "scaled"},
    };
    for (const Case& c : cases) {
        tapped.clear();
        rt.touch(TouchPhase::Began, c.x, c.y, 1);
        rt.touch(TouchPhase::Ended, c.x, c.y, 1);
        ASSERT_EQ(tapped.size(), 1u) << c.x << "," << c.y;
        EXPECT_EQ(tapped[0], c.taken) << c.x << "," << c.y;
    }
    // Nothing under the target at all: still the object's.
    row->removeSelf();
    tapped.clear();
    rt.touch(TouchPhase::Began, 300, 400 - 40, 1);
    rt.touch(TouchPhase::Ended, 300, 400 - 40, 1);
    EXPECT_EQ(tapped, std::vector<std::string>{"left"});
}
