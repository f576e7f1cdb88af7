#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/access/Accessibility.h"

class QAccessibleInterface;
class QAccessibleEvent;

namespace engine {

class PhoneWindow;

// The phone screen as Qt's accessibility sees it: the window's canvas is a client whose
// children are the objects of access::accessibleTree (static texts, push buttons, check boxes
// for switches, editable texts for fields, a dialog for the alert on top with its buttons),
// each with its box in window coordinates and a press action. In the window, fields and the
// alert are the real Qt editors and message box standing in for them.
//
//   installAccessibility();
//   QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(&window);
//   canvas->child(0)->text(QAccessible::Name);   // "Welcome"
void installAccessibility();

// The interface of one node of the window's canvas (nullptr when it is no longer shown).
QAccessibleInterface* accessibleFor(PhoneWindow& window, const access::Node& node);

// Tells assistive technology what changed since the last call: a new scene (the canvas is
// renamed after the screen's first text and its children reordered), a text that changed, an
// alert that came up. Costs nothing while no assistive technology is active.
class AccessibleAnnouncer {
  public:
    explicit AccessibleAnnouncer(PhoneWindow& window) : window_(window) {}
    void update();
    void focusMoved(const access::Node& node);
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
    std::uint64_t generation_ = 0;
};

}  // namespace engine
