#include "engine/access/KeyboardFocus.h"

#include <algorithm>

#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"
#include "engine/runtime/Runtime.h"
#include "engine/widget/ScrollView.h"

namespace engine {

const access::Node* KeyboardFocus::focused() const {
    // Asked at every frame the window draws: the screen's tree is looked at only when a ring
    // or an alert is there to find in it.
    if (const native::Alert* a = native::topAlert()) {
        const auto& tree = access::cachedTree(rt_);
        if (tree.empty() || tree.back().role != access::Role::Dialog) return nullptr;
        const auto& buttons = tree.back().children;
        if (buttons.empty()) return nullptr;
        const int at = a->id == alert_ ? alertButton_ : 1;
        return &buttons[std::clamp(at, 1, static_cast<int>(buttons.size())) - 1];
    }
    const auto target = object_.lock();
    if (!target) return nullptr;
    for (const access::Node* n : access::controls(access::cachedTree(rt_)))
        if (n->get() == target.get()) return n;
    return nullptr;
}

std::optional<Rect> KeyboardFocus::ring() const {
    const access::Node* n = focused();
    if (!n) return std::nullopt;
    return n->bounds;
}

void KeyboardFocus::clear() {
    if (!object_.expired() || alertButton_ > 0) markDisplayDirty();
    object_.reset();
    alert_ = 0;
    alertButton_ = 0;
}

bool KeyboardFocus::move(int step) {
    // Disabled controls are read, not visited.
    auto list = access::controls(access::cachedTree(rt_));
    std::erase_if(list, [](const access::Node* n) { return !n->enabled; });
    if (list.empty()) {
        clear();
        return false;
    }
    if (list.front()->alertButton > 0) {  // an alert is up: its buttons only
        const access::Node* at = focused();
        const int count = static_cast<int>(list.size());
        const int from = at ? at->alertButton - 1 : (step > 0 ? -1 : count);
        alert_ = native::topAlert() ? native::topAlert()->id : 0;
        alertButton_ = ((from + step) % count + count) % count + 1;
        markDisplayDirty();
        return true;
    }
    // Go on from the ring, or from the field the user clicked into.
    const DisplayObject* from = nullptr;
    if (const access::Node* n = focused()) from = n->get();
    if (NativeField* typing = native::keyboardFocus(); typing && typing != from)
        for (const access::Node* n : list)
            if (n->get() == typing) from = typing;
    int at = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->get() == from) at = static_cast<int>(i);
    const int count = static_cast<int>(list.size());
    if (at >= 0 &&
        (at + step < 0 || at + step >= count || !sameScroll(*list[at], *list[at + step])))
        if (const access::Node* more = scrollOn(*list[at], step)) return focusOn(*more);
    const int to = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
    return focusOn(*list[to]);
}

namespace {

widget::ScrollView* scrollViewOf(const DisplayObject* o) {
    for (const DisplayObject* p = o ? o->parent() : nullptr; p; p = p->parent())
        if (auto* v = dynamic_cast<widget::ScrollView*>(const_cast<DisplayObject*>(p))) return v;
    return nullptr;
}

// The object's whole box (scrolled out of sight or not) in content coordinates.
Rect wholeBox(const DisplayObject& o) {
    return o.contentTransform().mapRect(o.localBounds());
}

// Scrolls the view by dy content units (up: negative), within its range; false when it could
// not move.
bool scrollBy(widget::ScrollView& view, double dy) {
    const Point at = view.getContentPosition();
    const double y = std::clamp(at.y - dy, view.minContentY(), 0.0);
    if (std::abs(y - at.y) < 0.5) return false;
    view.stopMotion();
    view.setContentPosition(at.x, y);
    return true;
}

}  // namespace

bool KeyboardFocus::sameScroll(const access::Node& a, const access::Node& b) const {
    return scrollViewOf(a.get()) == scrollViewOf(b.get());
}

const access::Node* KeyboardFocus::scrollOn(const access::Node& from, int step) {
    DisplayObject* o = from.get();
    widget::ScrollView* view = scrollViewOf(o);
    if (!o || !view) return nullptr;
    // Positions in the view's content, which do not change as it scrolls.
    const double origin = view->content()->localToContent({0, 0}).y;
    const Rect start = wholeBox(*o);
    const double fromTop = start.y - origin;
    const double stepBy = std::max(40.0, start.h) * (step > 0 ? 1 : -1);
    for (int tries = 0; tries < 100 && scrollBy(*view, stepBy); ++tries) {
        const double now = view->content()->localToContent({0, 0}).y;
        const access::Node* best = nullptr;
        double bestTop = 0;
        for (const access::Node* n : access::controls(access::cachedTree(rt_))) {
            if (!n->enabled || scrollViewOf(n->get()) != view) continue;
            const double top = wholeBox(*n->get()).y - now;
            const bool beyond = step > 0 ? top > fromTop + 0.5 : top < fromTop - 0.5;
            if (beyond && (!best || (step > 0 ? top < bestTop : top > bestTop))) {
                best = n;
                bestTop = top;
            }
        }
        if (best) return best;
    }
    return nullptr;
}

bool KeyboardFocus::focusOn(const access::Node& n) {
    object_ = n.object;
    // A field in the ring has the keyboard; anything else takes it away.
    if (n.role == access::Role::Field)
        static_cast<NativeField*>(n.get())->userFocus();
    else if (native::keyboardFocus())
        native::setKeyboardFocus(nullptr);
    // Shown whole: a control cut by its scroll view's edge is scrolled into view.
    if (DisplayObject* o = n.get())
        if (widget::ScrollView* view = scrollViewOf(o)) {
            const Rect box = wholeBox(*o);
            const Rect shown = view->contentTransform().mapRect(view->localBounds());
            if (box.bottom() > shown.bottom() && box.y > shown.y)
                scrollBy(*view, std::min(box.bottom() - shown.bottom(), box.y - shown.y));
            else if (box.y < shown.y)
                scrollBy(*view, box.y - shown.y);
        }
    markDisplayDirty();
    return true;
}

bool KeyboardFocus::press() {
    const access::Node* n = focused();
    if (!n) return false;
    const access::Node copy = *n;  // the press may rebuild the tree
    return access::press(rt_, copy);
}

}  // namespace engine
