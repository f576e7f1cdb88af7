#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/access/Accessibility.h"

namespace engine {

class Runtime;

// Keyboard use of the screen: Tab and Shift+Tab move a focus ring through the enabled controls
// of what shows (the overlay's first, see access::controls), Enter or Space presses the one in the
// ring. Past the last control a scroll view shows, Tab scrolls it on to its next control (and
// Shift+Tab back to the one before), so a long list is walked to its end; a control its view
// cuts is scrolled into view whole. A field in the ring has the keyboard; a field the user clicked
// is where Tab goes on from. The ring goes away when its control leaves the screen; the next Tab
// starts from the top. While an alert is up the ring is on its buttons, the first one at first (so
// Enter answers it), and goes back to where it was once the alert has gone.
class KeyboardFocus {
  public:
    explicit KeyboardFocus(Runtime& rt) : rt_(rt) {}

    // False when nothing on screen can take the focus.
    bool next() { return move(1); }
    bool previous() { return move(-1); }
    // Presses the control in the ring; false when there is none.
    bool press();
    // The control in the ring, while it shows.
    const access::Node* focused() const;
    // The ring's box in content coordinates, while its control shows.
    std::optional<Rect> ring() const;
    void clear();

  private:
    bool move(int step);
    bool focusOn(const access::Node& node);
    bool sameScroll(const access::Node& a, const access::Node& b) const;
    // Scrolls the scroll view holding `from` until one of its controls beyond `from` (that way)
    // shows; nullptr when the view ends first.
    const access::Node* scrollOn(const access::Node& from, int step);
    Runtime& rt_;
    std::weak_ptr<DisplayObject> object_;
    std::uint64_t alert_ = 0;  // the alert whose button alertButton_ (1-based) is in the ring
    int alertButton_ = 0;
};

}  // namespace engine
