#pragma once

// Hands a touch that began on a button inside a scroll view over to the scroll view once the
// finger clearly moves vertically (more than 20 units), so lists of buttons still scroll.

#include <memory>
#include <optional>

#include "engine/display/DisplayObject.h"
#include "engine/widget/ScrollView.h"

namespace ui {

class ScrollDispatcher : public std::enable_shared_from_this<ScrollDispatcher> {
  public:
    static std::shared_ptr<ScrollDispatcher> create(
        std::weak_ptr<engine::widget::ScrollView> scrollView);
    // Every touch event on the object goes to dispatchTouch (a button's own events included).
    void attachTo(const engine::ObjectRef& obj);
    void dispatchTouch(const engine::TouchEvent& e);

    static constexpr double kSlop = 20;
    static constexpr double kReenableMs = 10;

  private:
    std::weak_ptr<engine::widget::ScrollView> scrollView_;
    std::optional<double> yStart_;
};

// A dispatcher for the scroll view, attached to the object.
std::shared_ptr<ScrollDispatcher> dispatchScrollTouch(
    const std::shared_ptr<engine::widget::ScrollView>& scrollView, const engine::ObjectRef& obj);

}  // namespace ui
