/*
 * Offers the decline reasons and hands the chosen one to the caller's onComplete. The constructor
 * keeps the usable reasons, build makes the panel once, and onShow puts the reasons into its list.
 * A chosen row arrives in choose, which either hides the popup and reports, or lets a free-text
 * popup take over with the same callbacks.
 */
#include "ui/newOrder/CancelationPopup.h"

#include "core/Utils.h"
#include "ui/common/InputPopup.h"
#include "ui/common/OneBoxPopupView.h"
#include "ui/common/Palette.h"
#include "ui/common/ReasonsPanel.h"
#include "ui/common/TypeScale.h"

namespace newOrder {

std::shared_ptr<ui::PopupView> CancelationPopup::create(const nlohmann::json& data,
                                                        const ui::PopupActions& actions,
                                                        const ui::PopupCallbacks& callbacks) {
    auto popup = std::make_shared<CancelationPopup>(data, actions, callbacks);
    popup->build();
    return popup;
}

CancelationPopup::CancelationPopup(const nlohmann::json& data, ui::PopupActions actions,
                                   ui::PopupCallbacks callbacks)
    : PopupView(std::move(actions), std::move(callbacks)) {
    name = "CancelationPopup";
    // Stays an array of texts whatever data holds: a missing or non-array "reasons" leaves it
    // empty, and entries that are not text are skipped.
    reasons_ = nlohmann::json::array();
    if (data.is_object() && data.contains("reasons") && data["reasons"].is_array())
        for (const auto& r : data["reasons"])
            if (r.is_string()) reasons_.push_back(r);
}

void CancelationPopup::build() {
    list_ = ui::buildReasonsPanel(*this,
                                  {.title = kTitle,
                                   .instruction = kLine,
                                   .instructionFont = ui::type().declineInstruction,
                                   .instructionColor = ui::palette().text.declineInstruction,
                                   .instructionHeight = 90,
                                   .listHeight = 500},
                                  [this](const std::string& reason) { choose(reason); })
                .list;
}

void CancelationPopup::onShow() {
    list_->setData(reasons_);
    setVisible(true);
}

void CancelationPopup::onHide() {
    ui::callPopupCallback(callbacks_, "onHide");
}

void CancelationPopup::choose(const std::string& reason) {
    auto keep = ref();  // showing the next popup or hiding removes this one from the tree
    // Capitals are ignored for the comparison only; any other reason is reported in the spelling
    // it was offered in.
    if (toLowerAscii(reason) == "other") {
        // The free-text popup takes this one's place and reports to the same callbacks.
        ui::PopupCallbacks forward;
        // Looked up with find, so a callback the caller left out stays absent from forward instead
        // of becoming an empty entry.
        if (auto it = callbacks_.find("onComplete"); it != callbacks_.end())
            forward["onComplete"] = it->second;
        if (auto it = callbacks_.find("onHide"); it != callbacks_.end())
            forward["onHide"] = it->second;
        ui::showPopup({ui::OneBoxPopupView::create,
                       {{"title", kOtherTitle}, {"hint", "type here"}},
                       std::move(forward)});
        return;
    }
    // callbacks_ is still read after hide(), which is why keep has to hold the popup until the end
    // of this method.
    hide();
    ui::callPopupCallback(callbacks_, "onComplete", reason);
}

}  // namespace newOrder
