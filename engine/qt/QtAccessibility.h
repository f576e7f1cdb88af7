#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/access/Accessibility.h"

class QAccessibleInterface;
class QAccessibleEvent;

namespace engine {

class PhoneWindow;

// The phone screen as Qt's accessibility sees it: the window, named after the app and the
// screen ("Quillora: My Orders"), whose children are the objects of access::accessibleTree in
// reading order (static texts, push buttons, check boxes for switches, editable texts for
// fields, panes for scroll views with their scroll actions, a dialog for the alert on top with
// its buttons), each with its box in window coordinates and a press action. In the window,
// fields are the real Qt editors standing in for them.
//
//   installAccessibility();
//   QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(&window);
//   canvas->child(0)->text(QAccessible::Name);   // "Back"
void installAccessibility();

// The interface of one node of the window's canvas (nullptr when it is no longer shown).
QAccessibleInterface* accessibleFor(PhoneWindow& window, const access::Node& node);

// Tells assistive technology what changed since the last call: a new scene (the window is
// renamed after the screen's title, its children reordered, and the focus moves to the title),
// a text that changed, a live text (an error) that came or changed, an alert that came up (the
// focus on its first button) and went. Costs nothing while no assistive technology is active.
class AccessibleAnnouncer {
  public:
    explicit AccessibleAnnouncer(PhoneWindow& window) : window_(window) {}
    void update();
    void focusMoved(const access::Node& node);
    // Whether the node has the accessible focus: the keyboard's ring (an alert's button while
    // one is up), else where a new screen put it.
    bool hasFocus(const access::Node& node) const;
    // Tests and benchmarks: the events go to `listener` instead of the platform, as if assistive
    // technology were listening (nullptr: back to the platform).
    static void setListener(std::function<void(QAccessibleEvent*)> listener);
    static bool active();

  private:
    struct Seen {
        const void* object;
        int alertButton;
        std::string name;
    };
    PhoneWindow& window_;
    std::string screen_;
    std::vector<Seen> seen_;
    std::optional<Seen> focus_;
    std::uint64_t alert_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
