/*
 * Routes raw touches through the display tree and turns short, still ones into taps. touch()
 * records where each id began, and deliver() sends the event to the focused object or, without
 * one, down the hit list until a listener handles it. When a touch ends, its record and focus are
 * dropped before a tap is reported. Listeners run in the middle of this and may remove objects or
 * move focus, so the lists hold references and both are checked again on the way.
 */
#include "engine/touch/TouchDispatcher.h"

#include <cmath>

namespace engine {

namespace {
// The point in the object's own coordinates, given it in the parent's.
bool toLocal(const DisplayObject& obj, Point parentPoint, Point& local) {
    const double sx = obj.xScale(), sy = obj.yScale();
    // A zero scale cannot be undone, so such an object, with its children if it is a group, is not
    // hit.
    if (sx == 0 || sy == 0) return false;
    const double dx = parentPoint.x - obj.x(), dy = parentPoint.y - obj.y();
    if (obj.rotation() == 0) {
        // Most objects are at their own scale: a division costs more than the rest of a test.
        local = sx == 1 && sy == 1 ? Point{dx, dy} : Point{dx / sx, dy / sy};
        return true;
    }
    // Undoes the offset, then the rotation, then the scale. With rotation 90 and scale 1, an
    // offset of (0, 10) becomes (10, 0) locally.
    const double r = -obj.rotation() * M_PI / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    local = {(cs * dx - sn * dy) / sx, (sn * dx + cs * dy) / sy};
    return true;
}
}  // namespace

bool TouchDispatcher::collect(DisplayObject* obj, Point parentPoint,
                              std::vector<DisplayObject*>& out) const {
    if (!obj->isVisible()) return false;
    if (obj->alpha() <= 0 && !obj->isHitTestable()) return false;  // children are not seen either
    Point local;
    if (!toLocal(*obj, parentPoint, local)) return false;
    if (obj->isGroup()) {
        if (obj->kind() == DisplayObject::Kind::Container && !obj->hitTestLocal(local))
            return false;  // clipped away
        auto* g = static_cast<Group*>(obj);
        bool any = false;
        const auto& kids = g->children();
        // Backwards, so that the topmost child comes first. The call stands before "|| any"
        // because the other order would skip the remaining children after the first hit.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            any = collect(it->get(), local, out) || any;
        // A group with a minimum touch size can be hit by itself when the point misses all its
        // children.
        if (!any && obj->minTouchSize() > 0) any = obj->inTouchTarget(local);
        if (any) out.push_back(obj);
        return any;
    }
    if (!obj->hitTestLocal(local) && !(obj->minTouchSize() > 0 && obj->inTouchTarget(local)))
        return false;
    out.push_back(obj);
    return true;
}

std::vector<DisplayObject*> TouchDispatcher::hitTest(double x, double y) const {
    std::vector<DisplayObject*> out;
    const auto& kids = root_->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) collect(it->get(), {x, y}, out);
    return out;
}

void TouchDispatcher::setFocus(DisplayObject* obj, int id) {
    // Held weakly: focus does not keep an object alive, and focus() gives null once it is gone or
    // removed.
    if (obj)
        focus_[id] = obj->weak_from_this();
    else
        focus_.erase(id);
}

DisplayObject* TouchDispatcher::focus(int id) const {
    auto it = focus_.find(id);
    if (it == focus_.end()) return nullptr;
    auto p = it->second.lock();
    return p && !p->isRemoved() ? p.get() : nullptr;
}

bool TouchDispatcher::deliver(TouchEvent e) {
    // The focused object's answer is final: even when it returns false, neither the objects under
    // the finger nor the fallback get the event.
    if (DisplayObject* f = focus(e.id)) return f->dispatchTouch(e);
    // Hold references: a listener may remove objects further down the list.
    std::vector<ObjectRef> hits;
    for (DisplayObject* o : hitTest(e.x, e.y)) hits.push_back(o->ref());
    for (const ObjectRef& o : hits) {
        if (o->isRemoved() || !o->hasTouchListeners()) continue;
        if (o->dispatchTouch(e)) return true;
        if (focus(e.id)) return true;  // a listener took focus without saying handled
    }
    return fallback_ ? fallback_(e) : false;
}

void TouchDispatcher::deliverTap(double x, double y) {
    // The objects are looked up afresh, since the listeners of the ended touch may have changed
    // the tree.
    TapEvent t{x, y, tapCount_, nullptr};
    std::vector<ObjectRef> hits;
    for (DisplayObject* o : hitTest(x, y)) hits.push_back(o->ref());
    for (const ObjectRef& o : hits) {
        if (o->isRemoved() || !o->hasTapListeners()) continue;
        if (o->dispatchTap(t)) return;
    }
}

void TouchDispatcher::cancelUnderCover(double x, double y, int id, double now) {
    auto it = active_.find(id);
    // A touch that began under the cover has no record, so its later events are dropped even after
    // the cover has gone.
    if (it == active_.end()) return;
    TouchEvent e;
    e.phase = TouchPhase::Cancelled;
    e.x = x;
    e.y = y;
    e.id = id;
    e.time = now;
    e.xStart = it->second.xStart;
    e.yStart = it->second.yStart;
    active_.erase(it);
    // Focus is released only afterwards, because delivery needs it to bring the cancel to the
    // object that owns the touch.
    deliver(e);
    focus_.erase(id);
}

void TouchDispatcher::touch(TouchPhase phase, double x, double y, int id, double now) {
    if (blocked_) {
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) active_.erase(id);
        return;
    }
    if (covered()) {
        cancelUnderCover(x, y, id, now);
        return;
    }
    TouchEvent e;
    e.phase = phase;
    e.x = x;
    e.y = y;
    e.id = id;
    e.time = now;
    if (phase == TouchPhase::Began) {
        active_[id] = {x, y, now};
        // Ids are reused, so focus left from an earlier touch must not catch the new one.
        focus_.erase(id);
    }
    auto it = active_.find(id);
    if (it == active_.end()) return;  // no began seen for this touch
    e.xStart = it->second.xStart;
    e.yStart = it->second.yStart;
    // Once set, moved stays set: a finger that wanders off and comes back to its start makes no
    // tap. A distance of exactly 12 still counts as still.
    if (phase == TouchPhase::Moved &&
        std::hypot(x - it->second.xStart, y - it->second.yStart) > kTapSlop)
        it->second.moved = true;
    deliver(e);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        // Decided before the record is erased, as it needs the start point kept there.
        const bool tap = phase == TouchPhase::Ended && !it->second.moved &&
                         std::hypot(x - it->second.xStart, y - it->second.yStart) <= kTapSlop;
        active_.erase(id);
        focus_.erase(id);
        if (tap) {
            // Each tap is measured from the one before: taps in one place at 0, 300 and 600 ms
            // count 1, 2, 3, and another at 1000 ms starts again at 1.
            const bool again = now - lastTapTime_ <= kMultiTapMs &&
                               std::hypot(x - lastTapX_, y - lastTapY_) <= kTapSlop * 2;
            tapCount_ = again ? tapCount_ + 1 : 1;
            lastTapTime_ = now;
            lastTapX_ = x;
            lastTapY_ = y;
            deliverTap(x, y);
        }
    }
}

}  // namespace engine
