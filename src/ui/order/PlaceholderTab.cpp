/*
 * Stacks three text lines, the tab's name, the order's number and its status, and rebuilds them on
 * each show. A null order, or one without an id or status, leaves those texts empty instead of
 * failing. The factory copies the name into its closure, so it can be called long after the
 * caller's string is gone.
 */
#include "ui/order/PlaceholderTab.h"

#include "core/NumberText.h"
#include "core/Utils.h"
#include "engine/display/Text.h"
#include "models/UserRules.h"

namespace order {

PlaceholderTab::PlaceholderTab(std::string tabName) : tabName_(std::move(tabName)) {
    name = "PlaceholderTab " + tabName_;
}

void PlaceholderTab::show(const OrderRef& order,
                          const std::shared_ptr<engine::widget::ScrollView>& scroll,
                          const ModelSetter&) {
    ++shown_;
    model_ = order;
    removeChildren();
    const std::string number = order && order->id() ? std::to_string(*order->id()) : "";
    const std::string status = order ? order->get_status_string().value_or("") : "";
    const std::pair<std::string, engine::FontSpec> lines[] = {
        {tabName_, {"system-bold", 40}},
        {getLanguageText("ORDER") + " #" + number, {"system", 34}},
        {status, {"system", 34}},
    };
    // Lines sit 60 apart starting at 60, so the three end with y at 240 and the scroll height
    // becomes 280.
    double y = 60;
    for (const auto& [text, font] : lines) {
        auto line = engine::display::newText(text, font);
        line->setColor(0.27, 0.27, 0.27);
        line->setPosition(0, y);
        insert(line);
        y += 60;
    }
    if (scroll) scroll->setScrollHeight(y + 40);
}

TabFactory placeholderTab(const std::string& tabName) {
    return [tabName](OrderController&) { return std::make_shared<PlaceholderTab>(tabName); };
}

}  // namespace order
