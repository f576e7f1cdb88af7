/*
 * Gathers, between two frames, the part of the screen that must be redrawn, in one record shared
 * by the whole process. A change adds the object's last drawn area at once and queues the object;
 * take() adds where the queued objects are now and starts the record afresh. While a full redraw
 * is pending, areas are not collected, since take() would not use them. With tracking off, changes
 * leave nothing in the record.
 */
#include "engine/display/Damage.h"

#include <vector>

#include "engine/display/Shapes.h"

namespace engine::damage {

namespace {

struct Record {
    bool on = false;
    bool all = true;
    Rect rect;
    // Weak, so the queue keeps no object alive; take() skips those that died before the frame.
    std::vector<std::weak_ptr<DisplayObject>> changed;
    // Past this many changed objects in one frame, redrawing everything is cheaper.
    static constexpr std::size_t kMaxObjects = 4096;
};

Record& record() {
    static Record r;
    return r;
}

void addDrawnArea(DisplayObject& obj) {
    Rect& area = obj.drawState().area;
    if (!area.empty()) record().rect = record().rect.united(area);
}

// Where obj is now: its ink inside every container above it, or nothing when it is hidden or
// not on root's tree.
Rect currentArea(const DisplayObject& obj, const Group& root, const Transform& toPixels) {
    std::vector<const DisplayObject*> chain;
    for (const DisplayObject* p = obj.parent(); p; p = p->parent()) chain.push_back(p);
    const DisplayObject* top = chain.empty() ? &obj : chain.back();
    if (top != &root) return {};
    Transform t = toPixels;
    // Kept apart from clip, since an empty clip means nothing shows, while no clip yet means no
    // limit.
    bool clipped = false;
    Rect clip;
    // Goes from the root down, so t takes each parent's transform before its child's and each clip
    // is mapped by the transform of its own container.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const DisplayObject& a = **it;
        if (!a.isVisible() || a.alpha() <= 0) return {};
        t = t * a.localTransform();
        if (a.kind() == DisplayObject::Kind::Container) {
            const Rect c = t.mapRect(static_cast<const Container&>(a).clipRect());
            clip = clipped ? clip.intersected(c) : c;
            clipped = true;
        }
    }
    const Rect ink = inkArea(obj, t);
    return clipped ? ink.intersected(clip.inflated(kEdgeMargin)) : ink;
}

}  // namespace

void setTracking(bool on) {
    Record& r = record();
    r.on = on;
    r.all = true;
    r.rect = {};
    r.changed.clear();
}

bool tracking() {
    return record().on;
}

void objectChanged(DisplayObject& obj) {
    Record& r = record();
    if (!r.on || r.all) return;
    addDrawnArea(obj);
    auto& state = obj.drawState();
    if (state.queued) return;
    std::weak_ptr<DisplayObject> weak = obj.weak_from_this();
    if (weak.expired()) return;  // still being made: it is recorded when it is inserted
    // Holds the object to one entry however often it changes before the frame.
    state.queued = true;
    r.changed.push_back(std::move(weak));
    if (r.changed.size() > Record::kMaxObjects) everything();
}

void objectLeaving(DisplayObject& obj) {
    Record& r = record();
    if (!r.on) return;
    if (!r.all) addDrawnArea(obj);
    // Emptied even when a full redraw is pending; otherwise a later insert would damage the place
    // it had before.
    obj.drawState().area = {};
}

void everything() {
    Record& r = record();
    if (!r.on || r.all) return;
    r.all = true;
    // The flags must fall with the list, or objectChanged() would take these objects for queued
    // and never add them again.
    for (auto& w : r.changed)
        if (auto o = w.lock()) o->drawState().queued = false;
    r.changed.clear();
}

Area take(const Group& root, const Transform& toPixels, const Rect& screen) {
    Record& r = record();
    Area out;
    out.all = r.all;
    Rect rect = r.rect;
    for (auto& w : r.changed) {
        auto o = w.lock();
        if (!o) continue;
        o->drawState().queued = false;
        if (out.all || o->isRemoved()) continue;
        rect = rect.united(currentArea(*o, root, toPixels));
    }
    r.changed.clear();
    r.all = false;
    r.rect = {};
    if (!out.all) out.rect = rect.intersected(screen);
    return out;
}

Rect inkArea(const DisplayObject& obj, const Transform& parentToPixels) {
    if (!obj.isVisible() || obj.alpha() <= 0) return {};
    const Transform t = parentToPixels * obj.localTransform();
    if (obj.isGroup()) {
        Rect r;
        for (const auto& c : static_cast<const Group&>(obj).children())
            r = r.united(inkArea(*c, t));
        if (obj.kind() == DisplayObject::Kind::Container)
            r = r.intersected(
                t.mapRect(static_cast<const Container&>(obj).clipRect()).inflated(kEdgeMargin));
        return r;
    }
    Rect lb = obj.localBounds();
    // Half the stroke is added before mapping, so it scales with the object; the margin comes
    // after, so it stays 3 pixels. At scale 2 a stroke of 4 adds 2 local units, which is 4 pixels,
    // then the 3.
    if (obj.isShape()) lb = lb.inflated(static_cast<const Shape&>(obj).strokeWidth() / 2);
    return t.mapRect(lb).inflated(kEdgeMargin);
}

}  // namespace engine::damage
