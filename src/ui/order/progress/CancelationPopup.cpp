/*
 * Lays out a titled panel with a scrollable list of reasons and turns a tapped row into one
 * callback. The JSON handed to create is kept in the view: build takes the sizes and the marked
 * reason from it, and onShow fills the list from the same copy. A tap on a row runs choose, which
 * closes the view and passes the reason on.
 */
#include "ui/order/progress/CancelationPopup.h"

#include <algorithm>

#include "core/Utils.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "models/UserRules.h"
#include "ui/common/Paints.h"
#include "ui/common/PopupPanel.h"
#include "ui/common/Screen.h"

namespace progress {

using nlohmann::json;

std::shared_ptr<ui::PopupView> CancelationPopup::create(const json& data,
                                                        const ui::PopupActions& actions,
                                                        const ui::PopupCallbacks& callbacks) {
    auto v = std::make_shared<CancelationPopup>(data, actions, callbacks);
    v->build();
    return v;
}

// The data is copied because onShow and selected() read it again after create has returned. It
// must be a JSON object, since value() throws on other types.
CancelationPopup::CancelationPopup(const json& data, ui::PopupActions actions,
                                   ui::PopupCallbacks callbacks)
    : PopupView(std::move(actions), std::move(callbacks)), data_(data) {
    name = "CancelationPopup";
}

void CancelationPopup::build() {
    const ui::ScreenMetrics s = ui::screen();
    const double width = s.screenWidth - 100;
    const json reasons = data_.value("reasons", json::array());
    // An empty list still gets the height of one row, which leaves room for the "No reasons" hint.
    const double rows = std::max<double>(1, static_cast<double>(reasons.size()));
    // Seven reasons ask for 700, but on a screen 1000 high the list stops at 600 and the panel
    // becomes 100 + 110 + 600 + 20 = 830.
    const double listHeight = std::min(rows * kRowHeight, s.screenHeight * 0.6);
    const double height = kHead + kIntro + listHeight + 20;

    const std::string title = "Cancel " + getLanguageText("ORDER") + " - Reason";
    ui::PopupPanel panel =
        ui::buildPopupPanel(width, height, kHead, title, true, kHead / 2, nullptr);
    // A tap on a row already completes the popup, so the tick is hidden.
    panel.tick->setVisible(false);
    panel.group->setPosition(s.centerX, s.centerY);
    insert(panel.group);

    const double top = -height / 2;
    auto intro = engine::display::newText(
        "To cancel this " + getLanguageText("ORDER", true) + " please select a reason below:",
        {"system", 35}, width - 60, 0, "left");
    const engine::Color introColour = ui::hexColor("#484848");
    intro->setColor(introColour.r, introColour.g, introColour.b);
    intro->setAnchor(0, 0.5);
    intro->setPosition(-width / 2 + 30, top + kHead + kIntro / 2);
    panel.group->insert(intro);

    const std::string selected = data_.value("selected", "");
    ui::ListStyle style;
    style.height = kRowHeight;
    ui::ListOptions options;
    options.empty_hint = "No reasons";
    options.has_lines = true;
    ui::RowModule row;
    row.build = [selected](const engine::GroupRef& group, const json& item, ui::RowSize size) {
        const std::string reason = item.is_string() ? item.get<std::string>() : "";
        // The empty check matters because a row that is not a text has reason "", which would
        // otherwise match when nothing is selected.
        const bool marked = !selected.empty() && reason == selected;
        if (marked) {
            auto band = engine::display::newRect(size.width, size.height);
            band->setAnchor(0, 0);
            band->setFill(ui::brandFill());
            group->insert(band);
        }
        auto text = engine::display::newText(reason, {"system", 35}, size.width - 40, 0, "left");
        const engine::Color grey = marked ? engine::Color{1, 1, 1, 1} : ui::hexColor("#727272");
        text->setColor(grey.r, grey.g, grey.b);
        text->setAnchor(0, 0.5);
        text->setPosition(20, size.height / 2);
        group->insert(text);
    };
    // The list goes into the popup itself, not into the panel's group, so the screen centre is
    // added here, unlike for the intro text.
    list_ = ui::SimpleList::create(
        {s.centerX - width / 2, s.centerY + top + kHead + kIntro, width, listHeight}, style,
        options, row);
    list_->setTouchCallback([this](const json& item) {
        if (item.is_string()) choose(item.get<std::string>());
    });
    insert(list_);
}

void CancelationPopup::onShow() {
    list_->setData(data_.value("reasons", json::array()));
    setVisible(true);
}

void CancelationPopup::choose(const std::string& reason) {
    auto keep = ref();  // hide removes the view from the tree
    // callbacks_ is a member and is read after this call, so the view must outlive hide().
    hide();
    ui::callPopupCallback(callbacks_, "onComplete", reason);
}

}  // namespace progress
