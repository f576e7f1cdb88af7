#pragma once

// One slot of the availability grid: a toggle that sits in a scroll view. A touch that ends
// (or that the system cancels) within 20 points up or down of where it began toggles it; a
// touch that moves further is handed to the scroll view, which scrolls instead.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/widget/ScrollView.h"

class GridButton : public engine::Group {
  public:
    using Action = std::function<void(bool checked)>;

    static std::shared_ptr<GridButton> create(
        const std::shared_ptr<engine::widget::ScrollView>& scrollView, const std::string& title,
        Action action, double width = kWidth, double height = kHeight);
    GridButton(std::weak_ptr<engine::widget::ScrollView> scrollView, Action action);

    // Shows the state; silent leaves the action uncalled.
    void set(bool checked, bool silent = true);
    bool isChecked() const { return checked_; }
    const std::string& title() const { return title_->text(); }

    static constexpr double kWidth = 340, kHeight = 110;
    static constexpr double kSlideLimit = 20;

  private:
    bool onTouch(const engine::TouchEvent& e);
    void paint();

    std::weak_ptr<engine::widget::ScrollView> scrollView_;
    Action action_;
    bool checked_ = false;
    std::shared_ptr<engine::RoundedRectShape> box_;
    std::shared_ptr<engine::Text> title_;
    std::shared_ptr<engine::Image> tick_;
    std::optional<double> touchStartY_;
    std::string slotName_;
};
