#include "engine/access/KeyboardFocus.h"

#include <algorithm>

#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"
#include "engine/runtime/Runtime.h"

namespace engine {

const access::Node* KeyboardFocus::focused() const {
    const auto& tree = access::cachedTree(rt_);
    if (!tree.empty() && tree.back().role == access::Role::Dialog) {
        const auto& buttons = tree.back().children;
        if (buttons.empty()) return nullptr;
        const native::Alert* a = native::topAlert();
        const int at = a && a->id == alert_ ? alertButton_ : 1;
        return &buttons[std::clamp(at, 1, static_cast<int>(buttons.size())) - 1];
    }
    const auto target = object_.lock();
    if (!target) return nullptr;
    for (const access::Node* n : access::controls(tree))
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
    const int to = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
    const access::Node& n = *list[to];
    object_ = n.object;
    // A field in the ring has the keyboard; anything else takes it away.
    if (n.role == access::Role::Field)
        static_cast<NativeField*>(n.get())->userFocus();
    else if (native::keyboardFocus())
        native::setKeyboardFocus(nullptr);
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
