#pragma once

// A free-text popup: a title, a multi-line text box and a tick. The tick reports the text
// (possibly empty) through onComplete, after the popup's hide (which calls onHide).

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
    void onShow() override;
    void onHide() override;

  private:
    void build();
    nlohmann::json data_;
    double panelWidth_ = 0, panelY_ = 0;
    std::shared_ptr<engine::NativeField> box_;
};

}  // namespace ui
