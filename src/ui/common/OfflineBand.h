#pragma once

// A thin band under a screen's top bar saying that what shows is what the phone kept, or what
// waits to be sent:
//   "Offline — as of 10:42"            a list or record the last good answer of which shows
//   "Offline — 3 changes waiting"      changes kept on the phone (a tap opens the list)
// An empty text hides it. It lies over the bottom of the screen's content, clear of the top
// bars and the heads of the screens, so nothing moves when it comes and goes.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"

namespace ui {

class OfflineBand : public engine::Group {
  public:
    static constexpr double kHeight = 56;

    // top: the band's top edge in the parent's coordinates; it spans the screen's width.
    static std::shared_ptr<OfflineBand> create(double top);
    // The top of a band resting on the screen's bottom edge.
    static double bottomTop();

    void setText(const std::string& text, std::function<void()> onTap = nullptr);
    const std::string& text() const { return text_; }

  protected:
    void build(double top);

  private:
    std::string text_;
    std::function<void()> onTap_;
    std::shared_ptr<engine::RectShape> back_;
    std::shared_ptr<engine::Text> label_;
};

// "Offline — as of 10:42" (24-hour local time); an answer of another day also names its day:
// "Offline — as of Mar 8, 10:42".
std::string asOfText(double savedAtSeconds, double nowSeconds);
// "Offline — 3 changes waiting" ("1 change"), "3 changes waiting" while the network answers,
// with ", 1 refused" when refused changes are in the list; "" when there are none.
std::string waitingText(std::size_t waiting, std::size_t refused, bool offline);

}  // namespace ui
