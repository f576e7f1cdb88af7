/*
 * Animates display object properties over time. to() and from() both go through start(), which
 * stores a Tween in the one process-wide Manager; its frame listener calls step(), which blends
 * the properties, drops finished tweens and runs their completion callbacks. The listener is added
 * when a tween starts and removed once the map is empty, whether through step() or a cancel.
 * Tweens refer to their object weakly and do not keep it alive.
 */
#include "engine/transition/Transition.h"

#include <map>

#include "engine/core/Engine.h"

namespace engine::transition {

namespace {

struct Tween {
    std::weak_ptr<DisplayObject> obj;
    Params p;
    double startAt = 0;
    bool started = false;
    bool reverse = false;  // "from": the given values are the start
    // The object's own values when the tween took hold: where to() starts and where from() ends.
    double x0 = 0, y0 = 0, a0 = 0, r0 = 0, sx0 = 0, sy0 = 0;
};

struct Manager {
    EventLoop* loop = nullptr;
    // Tells which loop the listener id and the tweens belong to.
    std::uint64_t generation = 0;
    ListenerId listener = 0;
    // Starts at 1 because start() returns 0 for a null object.
    Handle next = 1;
    std::map<Handle, Tween> tweens;

    // The frame listener lives only while a tween runs, so a still screen has no frames.
    void attach() {
        if (generation != loopGeneration()) {
            tweens.clear();  // tweens of an earlier loop cannot run any more
            // The old id means nothing to the new loop; zero makes the line below register again.
            listener = 0;
            loop = &engine::loop();
            generation = loopGeneration();
        }
        if (!listener) listener = loop->addFrameListener([this](double now) { step(now); });
    }

    void detachWhenIdle() {
        if (!tweens.empty() || !listener) return;
        // The id is handed back only to the loop that issued it; if that loop is gone or replaced,
        // it is just forgotten.
        if (generation == loopGeneration() && hasLoop()) loop->removeFrameListener(listener);
        listener = 0;
    }

    // Writes the blend for k, where 0 is the start and 1 the end; an overshooting easing may pass
    // 1. Only properties set in the params are touched, so tweens of different properties can
    // share an object. From 10 to 30, k = 0.25 gives 15.
    static void apply(DisplayObject& o, const Tween& tw, double k) {
        auto mix = [k](double a, double b) { return a + (b - a) * k; };
        const Params& p = tw.p;
        if (!tw.reverse) {
            if (p.x) o.setX(mix(tw.x0, *p.x));
            if (p.y) o.setY(mix(tw.y0, *p.y));
            if (p.alpha) o.setAlpha(mix(tw.a0, *p.alpha));
            if (p.rotation) o.setRotation(mix(tw.r0, *p.rotation));
            if (p.xScale) o.setXScale(mix(tw.sx0, *p.xScale));
            if (p.yScale) o.setYScale(mix(tw.sy0, *p.yScale));
        } else {
            if (p.x) o.setX(mix(*p.x, tw.x0));
            if (p.y) o.setY(mix(*p.y, tw.y0));
            if (p.alpha) o.setAlpha(mix(*p.alpha, tw.a0));
            if (p.rotation) o.setRotation(mix(*p.rotation, tw.r0));
            if (p.xScale) o.setXScale(mix(*p.xScale, tw.sx0));
            if (p.yScale) o.setYScale(mix(*p.yScale, tw.sy0));
        }
    }

    void step(double now) {
        // Finished handles are collected first, as erasing inside the loop would invalidate its
        // iterator.
        std::vector<Handle> done;
        std::vector<std::function<void()>> completions;
        for (auto& [h, tw] : tweens) {
            auto o = tw.obj.lock();
            // The tween of a vanished object is dropped without calling onComplete.
            if (!o || o->isRemoved()) {
                done.push_back(h);
                continue;
            }
            if (now < tw.startAt) continue;
            // Start values are read on the first frame after the delay, so changes made to the
            // object meanwhile are taken into account.
            if (!tw.started) {
                tw.started = true;
                tw.x0 = o->x();
                tw.y0 = o->y();
                tw.a0 = o->alpha();
                tw.r0 = o->rotation();
                tw.sx0 = o->xScale();
                tw.sy0 = o->yScale();
            }
            // A time of zero or less finishes at once and avoids the division. With startAt 1000
            // and time 200, now = 1050 gives t = 0.25.
            const double t = tw.p.time <= 0 ? 1 : (now - tw.startAt) / tw.p.time;
            if (t >= 1) {
                // Uses 1 rather than the easing's result, so the object reaches its target
                // whatever curve was given.
                apply(*o, tw, 1);
                done.push_back(h);
                if (tw.p.onComplete) completions.push_back(tw.p.onComplete);
            } else {
                apply(*o, tw, tw.p.easing ? tw.p.easing(t) : t);
            }
        }
        for (Handle h : done) tweens.erase(h);
        detachWhenIdle();
        // Run last, on copies, because a callback may start or cancel tweens and so change the
        // map. By now its own tween counts as no longer running.
        for (auto& c : completions) c();
    }
};

Manager& manager() {
    static Manager m;
    return m;
}

Handle start(const ObjectRef& obj, Params params, bool reverse) {
    if (!obj) return 0;
    Manager& m = manager();
    m.attach();
    Tween tw;
    tw.obj = obj;
    // Must read the delay before params is moved from below.
    tw.startAt = m.loop->now() + params.delay;
    tw.reverse = reverse;
    tw.p = std::move(params);
    const Handle h = m.next++;
    if (reverse) {
        // "from" shows the start values at once.
        tw.started = true;
        tw.x0 = obj->x();
        tw.y0 = obj->y();
        tw.a0 = obj->alpha();
        tw.r0 = obj->rotation();
        tw.sx0 = obj->xScale();
        tw.sy0 = obj->yScale();
        // The object jumps to the given values now and stays there through any delay; the values
        // just saved are where it ends.
        Manager::apply(*obj, tw, 0);
    }
    m.tweens.emplace(h, std::move(tw));
    return h;
}

}  // namespace

Handle to(const ObjectRef& obj, Params params) {
    return start(obj, std::move(params), false);
}
Handle from(const ObjectRef& obj, Params params) {
    return start(obj, std::move(params), true);
}
// Leaves the object as it stands, part-way if need be, and does not call onComplete. An unknown or
// finished handle has no effect.
void cancel(Handle h) {
    manager().tweens.erase(h);
    manager().detachWhenIdle();
}
void cancelAll() {
    manager().tweens.clear();
    manager().detachWhenIdle();
}
// Also true while a tween is still waiting out its delay.
bool isRunning(Handle h) {
    return manager().tweens.count(h) != 0;
}
std::size_t runningCount() {
    return manager().tweens.size();
}

}  // namespace engine::transition
