/*
 * Runs the engine's touch, tween, scene, device and key handling without a window. Touches and
 * keys are injected through the headless runtime, and time moves only when a test calls advance,
 * so delays and animations give the same result on every run. Many tests append to a list of
 * strings from their listeners or scenes and compare the whole list, which checks the order of
 * events along with their presence. Nearly every test builds a runtime of its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/transition/Transition.h"

using namespace engine;

namespace {
// The position is the centre of the rectangle, so 50 by 50 at (100, 100) covers 75 to 125 on both
// axes. Hit points in the tests rely on this. A later insert into the same parent lies on top.
std::shared_ptr<RectShape> rectAt(const GroupRef& parent, double x, double y, double w, double h,
                                  const std::string& name) {
    auto r = display::newRect(w, h);
    r->setPosition(x, y);
    r->name = name;
    parent->insert(r);
    return r;
}
}  // namespace

// A listener that returns false lets the touch go on to the next object below, and from the
// children to their group; true ends it.
TEST(Touches, PropagateFromTopmostUntilHandled) {
    HeadlessRuntime rt;
    std::vector<std::string> seen;
    auto group = Group::create();
    rt.stage()->insert(group);
    auto bottom = rectAt(group, 100, 100, 100, 100, "bottom");
    auto top = rectAt(group, 100, 100, 50, 50, "top");
    group->addTouchListener([&](const TouchEvent& e) {
        seen.push_back("group " + e.phase);
        return false;
    });
    bottom->addTouchListener([&](const TouchEvent& e) {
        seen.push_back("bottom " + e.phase);
        return true;
    });
    top->addTouchListener([&](const TouchEvent& e) {
        seen.push_back("top " + e.phase);
        return false;
    });
    rt.touch("began", 100, 100);
    // The group's listener is missing from the list because bottom handled the touch before it got
    // there.
    EXPECT_EQ(seen, (std::vector<std::string>{"top began", "bottom began"}));
    seen.clear();
    rt.touch("ended", 140, 140);  // outside top, inside bottom
    EXPECT_EQ(seen, (std::vector<std::string>{"bottom ended"}));
}

// Focus belongs to a touch id, not to the screen. Touch 1 stays with a while it moves and ends
// over b, and touch 2 is still delivered by position.
TEST(Touches, FocusSendsEveryEventOfThatTouchToOneObject) {
    HeadlessRuntime rt;
    std::vector<std::string> seen;
    auto a = rectAt(rt.stage(), 100, 100, 50, 50, "a");
    auto b = rectAt(rt.stage(), 300, 100, 50, 50, "b");
    a->addTouchListener([&](const TouchEvent& e) {
        seen.push_back("a " + e.phase + " " + std::to_string(e.id));
        // Focus is taken at "began", before any move can leave the rectangle.
        if (e.phase == "began") rt.touches().setFocus(a.get(), e.id);
        return true;
    });
    b->addTouchListener([&](const TouchEvent& e) {
        seen.push_back("b " + e.phase + " " + std::to_string(e.id));
        return true;
    });
    rt.touch("began", 100, 100, 1);
    rt.touch("began", 300, 100, 2);  // a second finger is not focused
    rt.touch("moved", 300, 100, 1);  // over b, but focused on a
    rt.touch("ended", 300, 100, 1);
    rt.touch("ended", 300, 100, 2);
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
    rt.touch("began", 100, 100);
    // A drift of two points and one point still counts as a tap.
    rt.touch("ended", 102, 101);
    rt.advance(100);
    // Only 100 ms have passed since the first tap, so this one is reported as number 2.
    rt.touch("began", 100, 100);
    rt.touch("ended", 100, 100);
    // Long enough that the next touch does not continue the series.
    rt.advance(1000);
    // The move from 80 to 120 stays inside the rectangle, which spans 60 to 140. So it is the
    // distance, not leaving the object, that rules out the tap.
    rt.touch("began", 80, 100);
    rt.touch("moved", 120, 100);
    rt.touch("ended", 120, 100);
    EXPECT_EQ(taps, (std::vector<int>{1, 2}));
}

TEST(Tweens, ReachExactEndValuesAndEaseAtMidpoint) {
    HeadlessRuntime rt;
    auto r = rectAt(rt.stage(), 0, 0, 10, 10, "r");
    bool done = false;
    transition::Params p;
    p.time = 1000;
    p.x = 300;
    p.alpha = 0.25;
    p.rotation = 90;
    p.xScale = 2;
    p.yScale = 3;
    p.easing = easing::inQuad;
    p.onComplete = [&] { done = true; };
    transition::to(r, p);
    rt.advance(500);
    // inQuad at half time has covered a quarter of the way (frames land on whole steps).
    EXPECT_NEAR(r->x(), 75, 8);
    EXPECT_FALSE(done);
    // The total of 1100 ms passes the end of the tween, and the end values are then compared
    // exactly, with no leftover from the last frame.
    rt.advance(600);
    EXPECT_TRUE(done);
    EXPECT_DOUBLE_EQ(r->x(), 300);
    EXPECT_DOUBLE_EQ(r->alpha(), 0.25);
    EXPECT_DOUBLE_EQ(r->rotation(), 90);
    EXPECT_DOUBLE_EQ(r->xScale(), 2);
    EXPECT_DOUBLE_EQ(r->yScale(), 3);
}

TEST(Tweens, EasingMidpoints) {
    EXPECT_DOUBLE_EQ(easing::linear(0.5), 0.5);
    EXPECT_DOUBLE_EQ(easing::inQuad(0.5), 0.25);
    EXPECT_DOUBLE_EQ(easing::outQuad(0.5), 0.75);
    EXPECT_DOUBLE_EQ(easing::inOutQuad(0.5), 0.5);
    EXPECT_DOUBLE_EQ(easing::inCubic(0.5), 0.125);
    EXPECT_DOUBLE_EQ(easing::outCubic(0.5), 0.875);
    // In the first half the curve is 4 * t^3, here 4 * 0.015625. The midpoint would not tell it
    // from a linear curve, as both give 0.5.
    EXPECT_DOUBLE_EQ(easing::inOutCubic(0.25), 0.0625);
    // Start and end must be exact, or tweened objects would jump or stop short.
    for (auto f : {easing::inOutCubic, easing::outQuad, easing::inCubic}) {
        EXPECT_DOUBLE_EQ(f(0), 0);
        EXPECT_DOUBLE_EQ(f(1), 1);
    }
}

// Two ways to stop a tween before its delay of 300 ms is over: by its handle, and by removing the
// object it moves.
TEST(Tweens, DelayCancelAndRemovedObjectStop) {
    HeadlessRuntime rt;
    auto a = rectAt(rt.stage(), 0, 0, 10, 10, "a");
    auto b = rectAt(rt.stage(), 0, 0, 10, 10, "b");
    bool completed = false;
    transition::Params p;
    p.time = 200;
    p.delay = 300;
    p.x = 100;
    transition::Handle ha = transition::to(a, p);
    p.onComplete = [&] { completed = true; };
    transition::to(b, p);
    rt.advance(250);
    EXPECT_DOUBLE_EQ(a->x(), 0);  // still waiting for its delay
    transition::cancel(ha);
    b->removeSelf();
    // Both tweens would have ended at 300 + 200 = 500 ms, so anything still alive would show by
    // now.
    rt.advance(1000);
    EXPECT_DOUBLE_EQ(a->x(), 0);
    EXPECT_FALSE(completed);
    // Neither the cancelled tween nor the one whose object is gone may stay in the running list.
    EXPECT_EQ(transition::runningCount(), 0u);
}

namespace {
// Writes each life cycle call to a list shared by several scenes, so their calls can be compared
// as one sequence. The list belongs to the test and must outlive the scenes.
struct TraceScene : Scene {
    std::vector<std::string>* trace;
    std::string id;
    TraceScene(std::vector<std::string>* t, std::string n) : trace(t), id(std::move(n)) {}
    void create(const SceneParams&) override { trace->push_back(id + " create"); }
    void show(Phase ph, const SceneParams&) override {
        trace->push_back(id + (ph == Phase::Will ? " show will" : " show did"));
    }
    void hide(Phase ph) override {
        trace->push_back(id + (ph == Phase::Will ? " hide will" : " hide did"));
    }
    void destroy() override { trace->push_back(id + " destroy"); }
};
}  // namespace

// With an effect, both "will" calls come when the transition starts and both "did" calls after it
// ends, the leaving scene first each time. Without one, as for scene a, everything happens within
// the call.
TEST(Scenes, PhaseOrderForGotoAndOverlay) {
    HeadlessRuntime rt;
    std::vector<std::string> trace;
    for (const char* n : {"a", "b", "pop"})
        rt.composer().registerScene(
            n, [&trace, n] { return std::make_unique<TraceScene>(&trace, n); });
    rt.composer().gotoScene("a");
    SceneOptions slide;
    slide.effect = "slideLeft";
    slide.time = 300;
    rt.composer().gotoScene("b", slide);
    EXPECT_TRUE(rt.composer().inTransition());
    // Runs past the 300 ms slide; the "did" calls wait for this.
    rt.advance(400);
    EXPECT_EQ(trace,
              (std::vector<std::string>{"a create", "a show will", "a show did", "b create",
                                        "a hide will", "b show will", "a hide did", "b show did"}));
    EXPECT_EQ(rt.composer().getSceneName("current"), "b");
    EXPECT_EQ(rt.composer().getSceneName("previous"), "a");

    trace.clear();
    SceneOptions modal;
    modal.isModal = true;
    rt.composer().showOverlay("pop", modal);
    EXPECT_EQ(rt.composer().getSceneName("overlay"), "pop");
    EXPECT_EQ(rt.composer().overlayScene()->parentScene(), rt.composer().currentScene());
    // Hiding an overlay also destroys it. A scene left by gotoScene is kept instead, so a is
    // destroyed only by removeHidden further down.
    rt.composer().hideOverlay();
    EXPECT_EQ(trace, (std::vector<std::string>{"pop create", "pop show will", "pop show did",
                                               "pop hide will", "pop hide did", "pop destroy"}));
    EXPECT_EQ(rt.composer().getSceneName("overlay"), "");

    trace.clear();
    rt.composer().removeHidden();
    EXPECT_EQ(trace, (std::vector<std::string>{"a destroy"}));
    // A failed change of scene must leave the current one in place.
    EXPECT_FALSE(rt.composer().gotoScene("nowhere"));
    EXPECT_EQ(rt.composer().getSceneName("current"), "b");
}

TEST(Scenes, ModalOverlayKeepsTouchesFromTheSceneBelow) {
    HeadlessRuntime rt;
    struct Button : Scene {
        int* presses;
        explicit Button(int* p) : presses(p) {}
        void create(const SceneParams&) override {
            auto r = display::newRect(200, 200);
            r->setPosition(400, 400);
            r->addTouchListener([this](const TouchEvent&) {
                ++*presses;
                return true;
            });
            view()->insert(r);
        }
    };
    int presses = 0;
    rt.composer().registerScene("base", [&] { return std::make_unique<Button>(&presses); });
    // The overlay is an empty scene without listeners, so it is the modal flag alone that holds
    // back the second touch.
    rt.composer().registerScene("pop", [] { return std::make_unique<Scene>(); });
    rt.composer().gotoScene("base");
    rt.touch("began", 400, 400);
    EXPECT_EQ(presses, 1);
    SceneOptions modal;
    modal.isModal = true;
    rt.composer().showOverlay("pop", modal);
    rt.touch("began", 400, 400);
    EXPECT_EQ(presses, 1);
    rt.composer().hideOverlay();
    // The scene below gets touches again as soon as the overlay is hidden.
    rt.touch("began", 400, 400);
    EXPECT_EQ(presses, 2);
}

// pw and ph are the screen size in pixels, w and h the content size expected for it.
struct AreaCase {
    int pw, ph, w, h;
};
// GoogleTest finds this by its name and uses it to show the parameter in readable form.
void PrintTo(const AreaCase& c, std::ostream* os) {
    *os << c.pw << "x" << c.ph;
}
class ContentAreaTest : public ::testing::TestWithParam<AreaCase> {};
TEST_P(ContentAreaTest, FollowsAspectRatio) {
    const auto c = GetParam();
    const auto a = contentAreaFor(c.pw, c.ph);
    EXPECT_EQ(a.width, c.w);
    EXPECT_EQ(a.height, c.h);
}
// The width is 800 and the height follows the screen: 800 * 1920 / 1080 = 1422.2, cut to 1422. For
// a screen squatter than 2 to 3 the height is 1200 and the width follows instead: 1200 * 1536 /
// 2048 = 900. At 640 by 960 both rules meet.
INSTANTIATE_TEST_SUITE_P(Screens, ContentAreaTest,
                         ::testing::Values(AreaCase{1080, 1920, 800, 1422},
                                           AreaCase{1536, 2048, 900, 1200},
                                           AreaCase{640, 960, 800, 1200},
                                           AreaCase{1125, 2436, 800, 1732}));

TEST(Device, LetterboxCoversTheScreen) {
    const Device d = Device::make("ios", 1536, 2048, false);
    EXPECT_EQ(d.platform, "ios");
    EXPECT_NEAR(d.actualWidth * d.scale, 1536, 1e-6);
    EXPECT_NEAR(d.actualHeight * d.scale, 2048, 1e-6);
    EXPECT_LE(d.originX, 0);
    // originX is zero or negative, the left edge of the screen in content coordinates. Subtracting
    // it twice adds the same margin on both sides, which must make up the full screen width.
    EXPECT_NEAR(d.content.width - 2 * d.originX, d.actualWidth, 1e-6);
}

// Only an unconsumed "up" of the back key leaves the application; an unconsumed "down" does not.
TEST(Keys, UnconsumedBackLeavesTheAppAndListenersCanConsume) {
    HeadlessRuntime rt;
    bool consume = true;
    std::vector<std::string> events;
    rt.system().addKeyListener([&](const KeyEvent& e) {
        events.push_back(e.keyName + " " + e.phase);
        return consume;
    });
    // Key and system events go into the same list, so the check also proves that the exit event
    // follows the key event that caused it.
    rt.system().addSystemListener([&](const SystemEvent& e) { events.push_back(e.type); });
    rt.key("back", "up");
    EXPECT_FALSE(rt.exitRequested());
    consume = false;
    rt.key("back", "down");
    EXPECT_FALSE(rt.exitRequested());
    rt.key("back", "up");
    EXPECT_TRUE(rt.exitRequested());
    EXPECT_EQ(events,
              (std::vector<std::string>{"back up", "back down", "back up", "applicationExit"}));
}
