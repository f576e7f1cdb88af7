#pragma once

// The laundry preferences of a new order: the free-text popup, taller, headed "Laundry
// Preferences", its box preset to the text given. The tick closes the popup and reports the
// box's text (possibly empty) through onComplete.

#include <memory>
#include <string>

#include "ui/common/OneBoxPopupView.h"

namespace addOrder {

class PreferencesPopupView : public ui::OneBoxPopupView {
  public:
    // data: "text". callbacks: "onComplete" (text).
    static std::shared_ptr<ui::PopupView> create(const nlohmann::json& data,
                                                 const ui::PopupActions& actions,
                                                 const ui::PopupCallbacks& callbacks);
    PreferencesPopupView(const nlohmann::json& data, ui::PopupActions actions,
                         ui::PopupCallbacks callbacks);

    static inline const std::string kTitle = "Laundry Preferences";
    static inline const std::string kHint = "Type anything here...";

  protected:
    void styleBox(engine::NativeField& box) override;
};

}  // namespace addOrder
