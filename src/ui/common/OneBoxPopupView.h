#pragma once

// A free-text popup: a title, a multi-line text box and a tick. The tick reports the text
// (possibly empty) through onComplete, after the popup's hide (which calls onHide).
//
// Popups of the same frame with a box of their own (another height, a preset text) derive from
// it, give their frame to the constructor and style the box in styleBox.

#include <string>

#include "ui/common/PopupView.h"

namespace engine {
class NativeField;
}

namespace ui {

class OneBoxPopupView : public PopupView {
  public:
    // data: "title", "hint". callbacks: "onComplete" (text), "onHide" (optional).
    static std::shared_ptr<PopupView> create(const nlohmann::json& data,
                                             const PopupActions& actions,
                                             const PopupCallbacks& callbacks);
    OneBoxPopupView(const nlohmann::json& data, PopupActions actions, PopupCallbacks callbacks);

    engine::NativeField* textBox() const { return box_.get(); }
    void tick();

  protected:
    // The panel's title and height, and the room the box leaves below it.
    struct Frame {
        std::string title;
        double height = 400;
        double roomBelowBox = 30;
    };
    OneBoxPopupView(const nlohmann::json& data, Frame frame, PopupActions actions,
                    PopupCallbacks callbacks);
    // Builds the panel; create runs it once the view is made.
    void build();
    // The box's own look and text, set before it is shown: here the hint, centred.
    virtual void styleBox(engine::NativeField& box);
    const nlohmann::json& data() const { return data_; }

    void onShow() override;
    void onHide() override;

  private:
    nlohmann::json data_;
    Frame frame_;
    double panelWidth_ = 0, panelY_ = 0;
    std::shared_ptr<engine::NativeField> box_;
};

}  // namespace ui
