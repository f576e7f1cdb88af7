#pragma once

// The decline reasons of the new-order screen, in the popup host: the reasons panel
// (ui/common/ReasonsPanel.h) titled "Decline Order - Reason", with one row per reason the server
// offers ("No reasons" when it offers none, a row that reacts to nothing). A reason is reported
// through onComplete after the popup hid itself; "Other" (in any capitals) gives way to a free-text
// popup whose text, possibly empty, is reported instead.
//
// data: "reasons" (texts). callbacks: "onComplete" (reason text), "onHide".

#include <memory>
#include <string>

#include "ui/common/PopupView.h"
#include "ui/common/SimpleList.h"

namespace newOrder {

class CancelationPopup : public ui::PopupView {
  public:
    static std::shared_ptr<ui::PopupView> create(const nlohmann::json& data,
                                                 const ui::PopupActions& actions,
                                                 const ui::PopupCallbacks& callbacks);
    CancelationPopup(const nlohmann::json& data, ui::PopupActions actions,
                     ui::PopupCallbacks callbacks);

    // A reason was chosen.
    void choose(const std::string& reason);
    ui::SimpleList* list() const { return list_.get(); }

    static inline const std::string kTitle = "Decline Order - Reason";
    static inline const std::string kLine = "To decline this order please select a reason below:";
    static inline const std::string kOtherTitle = "Breifly describe decline reason:";

  protected:
    void onShow() override;
    void onHide() override;

  private:
    void build();
    nlohmann::json reasons_;
    std::shared_ptr<ui::SimpleList> list_;
};

}  // namespace newOrder
