// Tweens: end values, easing, delay, cancel and removed objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/transition/Transition.h"

using namespace engine;

namespace {
std::shared_ptr<RectShape> rectAt(const GroupRef& parent, double x, double y, double w, double h,
                                  const std::string& name) {
    auto r = display::newRect(w, h);
    r->setPosition(x, y);
    r->name = name;
    parent->insert(r);
    return r;
}
}  // namespace

// Runs one tween over five properties, checking it midway and again after its end.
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
    EXPECT_EQ(rt.loop().frameListenerCount(), 1u);
    // Brings the clock to 1100 ms, past the 1000 ms duration, so the exact comparisons below also
    // show that the last frame does not overshoot.
    rt.advance(600);
    EXPECT_TRUE(done);
    EXPECT_EQ(rt.loop().frameListenerCount(), 0u) << "no tween: no frames";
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
    // Sampled at a quarter because the midpoint of an in-out curve is 0.5 whatever its power; in
    // the first half the curve is 4 * t^3, so 4 * 0.015625 = 0.0625.
    EXPECT_DOUBLE_EQ(easing::inOutCubic(0.25), 0.0625);
    // Exact 0 and 1 at the ends let a tween start and finish on its given values.
    for (auto f : {easing::inOutCubic, easing::outQuad, easing::inCubic}) {
        EXPECT_DOUBLE_EQ(f(0), 0);
        EXPECT_DOUBLE_EQ(f(1), 1);
    }
}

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
    // The tweens would run from 300 to 500 ms, so at 250 ms both are still in their delay. One is
    // then cancelled by handle and the other loses its object; the further 1000 ms would have
    // finished both.
    rt.advance(250);
    EXPECT_DOUBLE_EQ(a->x(), 0);  // still waiting for its delay
    transition::cancel(ha);
    b->removeSelf();
    rt.advance(1000);
    EXPECT_DOUBLE_EQ(a->x(), 0);
    EXPECT_FALSE(completed);
    // Both ways of stopping must also free the tween and its frame listener, or the loop would
    // keep producing frames for nothing.
    EXPECT_EQ(transition::runningCount(), 0u);
    EXPECT_EQ(rt.loop().frameListenerCount(), 0u);
}
