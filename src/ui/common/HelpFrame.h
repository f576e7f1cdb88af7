#pragma once

// The frame the supplies and support screens share: grey background, top bar with a back
// button to the dashboard, and a scroll view of large image buttons.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/widget/Button.h"
#include "engine/widget/ScrollView.h"

namespace ui {

struct HelpButton {
    std::string imageName;                    // under new-images/supportButtons/, without ".png"
    engine::widget::ButtonHandler onEvent;    // every touch phase
    engine::widget::ButtonHandler onRelease;  // lifted on the button
};

class HelpFrame {
  public:
    // Builds the frame into parent.
    HelpFrame(const engine::GroupRef& parent, const std::string& title);

    // Adds the buttons in order below each other and sizes the scrollable height.
    void addButtons(const std::vector<HelpButton>& buttons);

    const std::shared_ptr<engine::widget::ScrollView>& scrollView() const { return scroll_; }
    const std::vector<std::shared_ptr<engine::widget::Button>>& buttons() const { return buttons_; }

    static constexpr double kFirstTop = 50;
    static constexpr double kGap = 30;

  private:
    std::shared_ptr<engine::widget::ScrollView> scroll_;
    std::vector<std::shared_ptr<engine::widget::Button>> buttons_;
    double minScrollHeight_ = 0;
};

// The image's path for a button of this frame.
std::string helpButtonImage(const std::string& imageName);

}  // namespace ui
