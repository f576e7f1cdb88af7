/*
 * Holds the display tree together: placement, parent links, coordinate mapping, hit tests and
 * listener dispatch. A setter that alters something goes through changed(), which records the
 * damaged area when tracking is on, then sets the shared dirty flag, raises the generation and
 * calls the change handler. Parents own their children by shared pointer while children point back
 * with a raw pointer, so insert, detach and didRemove must keep both sides in step. Moving a child
 * only detaches it; removing it also ends its listeners and runs its onRemoved.
 */
#include "engine/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Damage.h"

namespace engine {

namespace {
bool displayDirty = true;
// A function-local static exists from its first use, so a display change during another file's
// static initialization still finds a valid, empty handler.
std::function<void()>& changeHandler() {
    static std::function<void()> fn;
    return fn;
}
std::uint64_t generation = 1;
void noteDisplayChange() {
    displayDirty = true;
    ++generation;
    if (auto& fn = changeHandler()) fn();
}
}  // namespace

void markDisplayDirty() {
    damage::everything();
    noteDisplayChange();
}
// Reading the flag clears it, so one caller consumes each change; isDisplayDirty only looks.
bool takeDisplayDirty() {
    const bool d = displayDirty;
    displayDirty = false;
    return d;
}
bool isDisplayDirty() {
    return displayDirty;
}
void setDisplayChangeHandler(std::function<void()> fn) {
    changeHandler() = std::move(fn);
}
std::uint64_t displayGeneration() {
    return generation;
}

DisplayObject::~DisplayObject() = default;

// Most setters call this before storing the new value, so the change handler runs while the object
// still has its old state.
void DisplayObject::changed() {
    if (damage::tracking()) damage::objectChanged(*this);
    noteDisplayChange();
}

// Setters change only what differs: a value set again to what it is costs no frame.
void DisplayObject::setX(double v) {
    if (x_ == v) return;
    changed();
    x_ = v;
}
void DisplayObject::setY(double v) {
    if (y_ == v) return;
    changed();
    y_ = v;
}
void DisplayObject::setPosition(double x, double y) {
    if (x_ == x && y_ == y) return;
    changed();
    x_ = x;
    y_ = y;
}
void DisplayObject::setAnchor(double ax, double ay) {
    if (anchorX_ == ax && anchorY_ == ay) return;
    anchorX_ = ax;
    anchorY_ = ay;
    invalidateRenderCache();
}
void DisplayObject::setXScale(double v) {
    if (xScale_ == v) return;
    changed();
    xScale_ = v;
}
void DisplayObject::setYScale(double v) {
    if (yScale_ == v) return;
    changed();
    yScale_ = v;
}
void DisplayObject::setScale(double sx, double sy) {
    if (xScale_ == sx && yScale_ == sy) return;
    changed();
    xScale_ = sx;
    yScale_ = sy;
}
void DisplayObject::setRotation(double degrees) {
    if (rotation_ == degrees) return;
    changed();
    rotation_ = degrees;
}
void DisplayObject::setAlpha(double v) {
    // Clamping comes before the comparison, so setting 1.5 on an opaque object counts as no
    // change.
    v = std::clamp(v, 0.0, 1.0);
    if (alpha_ == v) return;
    changed();
    alpha_ = v;
}
void DisplayObject::setVisible(bool v) {
    if (visible_ == v) return;
    changed();
    visible_ = v;
}
void DisplayObject::setSize(double w, double h) {
    if (width_ == w && height_ == h) return;
    width_ = w;
    height_ = h;
    invalidateRenderCache();
}

double DisplayObject::contentWidth() const {
    // A negative scale mirrors the object, but its size stays positive: width 10 at scale -2 gives
    // 20.
    return width() * std::abs(xScale_);
}
double DisplayObject::contentHeight() const {
    return height() * std::abs(yScale_);
}

Rect DisplayObject::localBounds() const {
    const double w = width(), h = height();
    // The anchor is the local origin: a width of 100 with anchor 0.5 spans -50 to 50.
    return {-anchorX_ * w, -anchorY_ * h, w, h};
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    // Detaching erases the parent's reference, and didRemove still has to run on this object
    // afterwards.
    auto keep = weak_from_this().lock();  // the parent may hold the last reference
    if (parent_) parent_->detach(this);
    didRemove();
}

void DisplayObject::didRemove() {
    removed_ = true;
    parent_ = nullptr;
    touchListeners_.clear();
    tapListeners_.clear();
    if (onRemoved) {
        // The callback is moved out and cleared first, so it runs once even if it touches
        // onRemoved; removed_ is already set, so a removeSelf inside it returns at once.
        auto fn = std::move(onRemoved);
        onRemoved = nullptr;
        fn();
    }
}

void DisplayObject::toFront() {
    if (parent_) parent_->moveChild(this, true);
}
void DisplayObject::toBack() {
    if (parent_) parent_->moveChild(this, false);
}

Transform DisplayObject::localTransform() const {
    // The rightmost factor applies first: scale, then rotation, then the move to (x, y).
    return Transform::translate(x_, y_) * Transform::rotate(rotation_) *
           Transform::scale(xScale_, yScale_);
}

bool DisplayObject::isShownOnStage() const {
    if (isRemoved()) return false;
    const DisplayObject* o = this;
    for (; o; o = o->parent()) {
        if (!o->isVisible() || o->alpha() <= 0) return false;
        if (!o->parent()) break;
    }
    // The loop stopped at the root, which must be named "stage"; the root itself does not count as
    // shown on it.
    return o && o != this && o->name == "stage";
}

Transform DisplayObject::contentTransform() const {
    Transform t = localTransform();
    for (const DisplayObject* p = parent_; p; p = p->parent()) t = p->localTransform() * t;
    return t;
}

Point DisplayObject::localToContent(Point p) const {
    return contentTransform().map(p);
}
Point DisplayObject::contentToLocal(Point p) const {
    return contentTransform().inverted().map(p);
}

bool DisplayObject::hitTestLocal(Point p) const {
    return localBounds().contains(p);
}

bool DisplayObject::inTouchTarget(Point p) const {
    if (minTouchSize_ <= 0) return false;
    const Rect b = localBounds();
    // The size in own units: the target is measured on screen, the object may be scaled.
    const Transform t = contentTransform();
    // The lengths of the transformed unit axes give the total scale, whatever the rotation. With a
    // minimum of 44 and a scale of 2, the target is at least 22 own units wide, so an object 10
    // wide accepts points up to 11 from its centre.
    const double sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
    if (sx <= 0 || sy <= 0) return false;
    const double halfW = std::max(b.w, minTouchSize_ / sx) / 2;
    const double halfH = std::max(b.h, minTouchSize_ / sy) / 2;
    return std::abs(p.x - (b.x + b.w / 2)) <= halfW && std::abs(p.y - (b.y + b.h / 2)) <= halfH;
}

std::uint64_t DisplayObject::addTouchListener(TouchListener fn) {
    // Touch and tap listeners draw ids from one counter, so removeListener can search both lists
    // without hitting the wrong one.
    const auto id = nextListener_++;
    touchListeners_.emplace_back(id, std::move(fn));
    return id;
}
std::uint64_t DisplayObject::addTapListener(TapListener fn) {
    const auto id = nextListener_++;
    tapListeners_.emplace_back(id, std::move(fn));
    return id;
}
void DisplayObject::removeListener(std::uint64_t id) {
    std::erase_if(touchListeners_, [id](auto& l) { return l.first == id; });
    std::erase_if(tapListeners_, [id](auto& l) { return l.first == id; });
}

bool DisplayObject::dispatchTouch(TouchEvent e) {
    e.target = this;
    // A listener may remove this object and drop its last reference; this one holds it until
    // dispatch ends.
    auto keep = weak_from_this().lock();
    // Because of the copy, a listener removed during the event can still be called for it, and one
    // added waits for the next.
    auto listeners = touchListeners_;  // a listener may add or remove listeners
    for (auto& [id, fn] : listeners)
        if (fn(e)) return true;
    return false;
}

bool DisplayObject::dispatchTap(TapEvent e) {
    e.target = this;
    auto keep = weak_from_this().lock();
    auto listeners = tapListeners_;
    for (auto& [id, fn] : listeners)
        if (fn(e)) return true;
    return false;
}

// ---- Group ----

void Group::insert(const ObjectRef& child) {
    insert(children_.size(), child);
}

void Group::insert(std::size_t index, const ObjectRef& child) {
    if (!child || child.get() == this) return;
    // Detaching comes before the index is clamped, so within the same parent the index counts
    // without the child: moving A to 2 in A, B, C gives B, C, A. Listeners survive the move.
    if (child->parent_) child->parent_->detach(child.get());
    child->removed_ = false;
    child->parent_ = this;
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->changed();
}

ObjectRef Group::child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

// Each removeSelf erases the front child through detach, which is what ends the loop.
void Group::removeChildren() {
    while (!children_.empty()) children_.front()->removeSelf();
}

void Group::detach(DisplayObject* c) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [c](const ObjectRef& r) { return r.get() == c; });
    if (it == children_.end()) return;
    // Damage is recorded while the child still has its parent link.
    if (damage::tracking()) damage::objectLeaving(**it);
    noteDisplayChange();
    (*it)->parent_ = nullptr;
    children_.erase(it);
}

void Group::moveChild(DisplayObject* c, bool front) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [c](const ObjectRef& r) { return r.get() == c; });
    if (it == children_.end()) return;
    // Keeps the child alive between erase and reinsertion.
    ObjectRef keep = *it;
    if ((front ? children_.back() : children_.front()) == keep) return;  // already there
    keep->changed();
    children_.erase(it);
    if (front)
        children_.push_back(keep);
    else
        children_.insert(children_.begin(), keep);
}

void Group::didRemove() {
    // Children go with their group; each says it is gone.
    auto kids = std::move(children_);
    children_.clear();
    for (auto& k : kids) {
        // Children are told directly, since the list is already empty and detach would find
        // nothing; their onRemoved runs before the group's own.
        k->parent_ = nullptr;
        k->didRemove();
    }
    DisplayObject::didRemove();
}

// Computed afresh from the visible children on each call, so a size given with setSize has no
// effect on a plain group's bounds.
Rect Group::localBounds() const {
    Rect r;
    for (const auto& c : children_) {
        if (!c->isVisible()) continue;
        r = r.united(c->localTransform().mapRect(c->localBounds()));
    }
    return r;
}

double Group::width() const {
    return localBounds().w;
}
double Group::height() const {
    return localBounds().h;
}

bool Group::hitTestLocal(Point) const {
    return false;
}  // a group is hit through its children

Rect Container::clipRect() const {
    return {-anchorX() * width_, -anchorY() * height_, width_, height_};
}

// Unlike a plain group, a container is hit anywhere in its box, even where no child lies.
bool Container::hitTestLocal(Point p) const {
    return clipRect().contains(p);
}

}  // namespace engine
