#pragma once

// The reason popup of the progress tab: the reasons panel (ui/common/ReasonsPanel.h) listing
// the cancellation reasons; choosing one closes the popup and hands the reason to onComplete.
// The reason chosen for a try that failed is marked, so it is offered again.

#include <memory>

#include "ui/common/PopupView.h"
#include "ui/common/ReasonsPanel.h"
#include "ui/common/SimpleList.h"

namespace progress {

class CancelationPopup : public ui::PopupView {
  public:
    // data: "reasons" (texts), "selected" (a reason to mark, optional). callbacks:
    // "onComplete" (the reason's text).
    static std::shared_ptr<ui::PopupView> create(const nlohmann::json& data,
                                                 const ui::PopupActions& actions,
                                                 const ui::PopupCallbacks& callbacks);
    CancelationPopup(const nlohmann::json& data, ui::PopupActions actions,
                     ui::PopupCallbacks callbacks);

    // The popup hides itself, then onComplete receives the reason.
    void choose(const std::string& reason);
    const std::shared_ptr<ui::SimpleList>& list() const { return list_; }
    // The reason marked as the one chosen last time ("" for none).
    std::string selected() const { return data_.value("selected", ""); }

    static constexpr double kRowHeight = ui::kReasonRowHeight, kIntro = 110;

  protected:
    void onShow() override;

  private:
    void build();
    nlohmann::json data_;
    std::shared_ptr<ui::SimpleList> list_;
};

}  // namespace progress
