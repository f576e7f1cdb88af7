/*
 * Shows a panel with the reasons it is given and turns a tapped row into an answer for the caller.
 * The constructor filters the reasons, build() lays out the panel and the list, and onShow fills
 * the list. A touch goes to choose(), which either reports the reason or hands the callbacks on to
 * a free-text popup. create() runs build() after the constructor, so a shared pointer already
 * holds the popup when its parts are inserted.
 */
#include "ui/newOrder/CancelationPopup.h"

#include "core/Utils.h"
#include "engine/display/Text.h"
#include "ui/common/InputPopup.h"
#include "ui/common/OneBoxPopupView.h"
#include "ui/common/Paints.h"
#include "ui/common/PopupPanel.h"
#include "ui/common/Screen.h"

namespace newOrder {

namespace {
constexpr double kHead = 100, kLineHeight = 90, kListHeight = 500;
}

void ListItem::build(const engine::GroupRef& row, const std::string& text, ui::RowSize size) {
    // With 20 points on the left, the width less 40 leaves the same on the right; a longer reason
    // wraps.
    auto t = engine::display::newText(text, {"system", 35}, size.width - 40, 0, "left");
    const engine::Color grey = ui::hexColor("#727272");
    t->setColor(grey.r, grey.g, grey.b);
    t->setAnchor(0, 0.5);
    t->setPosition(20, size.height / 2);
    row->insert(t);
}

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
    // An array from the start, so data without a usable list leads to the hint row; entries that
    // are not texts are dropped.
    reasons_ = nlohmann::json::array();
    if (data.is_object() && data.contains("reasons") && data["reasons"].is_array())
        for (const auto& r : data["reasons"])
            if (r.is_string()) reasons_.push_back(r);
}

void CancelationPopup::build() {
    const ui::ScreenMetrics s = ui::screen();
    const double width = s.screenWidth - 100;
    const double height = kHead + kLineHeight + kListHeight + 20;
    ui::PopupPanel panel = ui::buildPopupPanel(width, height, kHead, kTitle, true, kHead / 2, {});
    panel.tick->setVisible(false);
    panel.group->setPosition(s.centerX, s.centerY);
    insert(panel.group);

    // The line and the list go into the popup, not the panel's group, so they are placed from the
    // screen's centre: top is 355 above it, the line's middle is at top + 145 and the list starts
    // at top + 190.
    const double top = s.centerY - height / 2;
    auto line = engine::display::newText(kLine, {"system", 28}, width - 60, 0, "left");
    line->setColor(0.35, 0.35, 0.35);
    line->setAnchor(0, 0.5);
    line->setPosition(s.centerX - width / 2 + 30, top + kHead + kLineHeight / 2);
    insert(line);

    ui::ListStyle style;
    style.height = kRowHeight;
    list_ = ui::SimpleList::create(
        {s.centerX - width / 2, top + kHead + kLineHeight, width, kListHeight}, style,
        {.empty_hint = "No reasons", .has_lines = true},
        {[](const engine::GroupRef& row, const nlohmann::json& item, ui::RowSize size) {
            if (item.is_string()) ListItem::build(row, item.get<std::string>(), size);
        }});
    list_->setTouchCallback([this](const nlohmann::json& item) {
        if (item.is_string()) choose(item.get<std::string>());
    });
    insert(list_);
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
    if (toLowerAscii(reason) == "other") {
        // The free-text popup takes this one's place and reports to the same callbacks.
        ui::PopupCallbacks forward;
        // Only entries the caller gave are copied, so one that was left out stays absent in the
        // next popup too.
        if (auto it = callbacks_.find("onComplete"); it != callbacks_.end())
            forward["onComplete"] = it->second;
        if (auto it = callbacks_.find("onHide"); it != callbacks_.end())
            forward["onHide"] = it->second;
        ui::showPopup({ui::OneBoxPopupView::create,
                       {{"title", kOtherTitle}, {"hint", "type here"}},
                       std::move(forward)});
        // Neither hide() nor onComplete is called here: the answer comes from the next popup.
        return;
    }
    hide();
    ui::callPopupCallback(callbacks_, "onComplete", reason);
}

}  // namespace newOrder
