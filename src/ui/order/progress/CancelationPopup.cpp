/*
 * Shows a panel of reasons in a popup and passes on the one picked. create() builds the panel,
 * onShow() fills its list, and a pick reaches choose(). The reasons are read from data_ twice, in
 * build() for the list's height and in onShow() for its rows, so both must see the same data.
 */
#include "ui/order/progress/CancelationPopup.h"

#include <algorithm>

#include "core/Utils.h"
#include "models/UserRules.h"
#include "ui/common/Palette.h"
#include "ui/common/ReasonsPanel.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace progress {

using nlohmann::json;

std::shared_ptr<ui::PopupView> CancelationPopup::create(const json& data,
                                                        const ui::PopupActions& actions,
                                                        const ui::PopupCallbacks& callbacks) {
    auto v = std::make_shared<CancelationPopup>(data, actions, callbacks);
    v->build();
    return v;
}

CancelationPopup::CancelationPopup(const json& data, ui::PopupActions actions,
                                   ui::PopupCallbacks callbacks)
    : PopupView(std::move(actions), std::move(callbacks)), data_(data) {
    name = "CancelationPopup";
}

void CancelationPopup::build() {
    const json reasons = data_.value("reasons", json::array());
    // An empty list still gets the height of one row. At the other end the list stops growing at
    // 60% of the screen, 600 on a screen 1000 high.
    const double rows = std::max<double>(1, static_cast<double>(reasons.size()));
    list_ = ui::buildReasonsPanel(
                *this,
                {.title = "Cancel " + getLanguageText("ORDER") + " - Reason",
                 .instruction = "To cancel this " + getLanguageText("ORDER", true) +
                                " please select a reason below:",
                 .instructionFont = ui::type().cancelInstruction,
                 .instructionColor = ui::palette().text.cancelInstruction,
                 .instructionHeight = kIntro,
                 .listHeight = std::min(rows * kRowHeight, ui::screen().screenHeight * 0.6),
                 .marked = data_.value("selected", "")},
                [this](const std::string& reason) { choose(reason); })
                .list;
}

void CancelationPopup::onShow() {
    list_->setData(data_.value("reasons", json::array()));
    setVisible(true);
}

void CancelationPopup::choose(const std::string& reason) {
    // Without this reference the view could be destroyed by hide() while callbacks_ is still to be
    // read.
    auto keep = ref();  // hide removes the view from the tree
    hide();
    // Called last, so the receiver can open its own alert with the popup already hidden.
    ui::callPopupCallback(callbacks_, "onComplete", reason);
}

}  // namespace progress
