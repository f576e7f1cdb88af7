#pragma once

// The rush line: a centred text that shrinks to fit, with the waive button at its right when
// the provider may still waive rush pricing.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"

namespace ticket {

class RushButton : public engine::Group {
  public:
    // onWaive runs when the button is released.
    static std::shared_ptr<RushButton> create(std::function<void()> onWaive);

    // Sets the text and shrinks its font one point at a time until it is at most kMaxWidth wide.
    void setText(const std::string& text);
    // Shows the button and moves the text kShift to the left / hides it and centres the text.
    void showButton();
    void hideButton();
    bool buttonShown() const;

    const std::shared_ptr<engine::Text>& text() const { return text_; }

    static constexpr double kMaxWidth = 490, kShift = 100;

  private:
    void build(std::function<void()> onWaive);
    std::shared_ptr<engine::Text> text_;
    std::shared_ptr<engine::widget::Button> button_;
};

}  // namespace ticket
