#pragma once

// The bar above a web page (tutorials, live chat): title, back at the left, refresh at the
// right and a loading mark that turns while a page loads. Drawn in screen coordinates from the
// top of the screen; its buttons and title sit on the line status bar + 50.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"

namespace ui {

class TopbarGui : public engine::Group {
  public:
    using Action = std::function<void()>;

    static std::shared_ptr<TopbarGui> create();
    TopbarGui();

    void setTitle(const std::string& text);
    void setOnBackAction(Action action);
    void setOnRefreshAction(Action action);
    // The loading mark turns from startLoading until finishLoading.
    void startLoading();
    void finishLoading();

    double barHeight() const { return barHeight_; }
    bool isLoading() const { return loader_ != nullptr; }
    const std::shared_ptr<engine::Text>& titleText() const { return title_; }
    engine::widget::Button* backButton() const { return back_.get(); }
    engine::widget::Button* refreshButton() const { return refresh_.get(); }

    static constexpr double kTitleMaxWidth = 450;
    static constexpr double kTurnDegrees = 15;

  private:
    double barHeight_ = 100;
    double lineY_ = 50;
    std::shared_ptr<engine::Text> title_;
    std::shared_ptr<engine::widget::Button> back_, refresh_;
    std::shared_ptr<engine::Image> loader_;
};

}  // namespace ui
