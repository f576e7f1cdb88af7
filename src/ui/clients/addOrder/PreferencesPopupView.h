#pragma once

// The laundry preferences of a new order: a panel headed "Laundry Preferences" with a tick and,
// once shown, a multi-line text box preset to the text given. The tick closes the popup and
// reports the box's text (possibly empty) through onComplete.

#include <memory>

#include "ui/common/PopupView.h"

namespace engine {
class NativeField;
}

namespace addOrder {

class PreferencesPopupView : public ui::PopupView {
  public:
    // data: "text". callbacks: "onComplete" (text).
    static std::shared_ptr<ui::PopupView> create(const nlohmann::json& data,
                                                 const ui::PopupActions& actions,
                                                 const ui::PopupCallbacks& callbacks);
    PreferencesPopupView(const nlohmann::json& data, ui::PopupActions actions,
                         ui::PopupCallbacks callbacks);

    static inline const std::string kTitle = "Laundry Preferences";
    static inline const std::string kHint = "Type anything here...";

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

}  // namespace addOrder
