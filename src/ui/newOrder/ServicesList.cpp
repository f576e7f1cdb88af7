/*
 * Draws the services as a column of two-line rows, or a single placeholder text when there are
 * none. setData throws away what was drawn and builds it again, reading the rush flag as it goes,
 * so setRush has to come before setData to affect the rows. Each row records its own height, which
 * both the stacking and getHeight use.
 */
#include "ui/newOrder/ServicesList.h"

#include <algorithm>

#include "engine/display/Text.h"
#include "ui/common/Paints.h"
#include "ui/common/Screen.h"

namespace newOrder {

double ServicesListItem::textWidth() {
    // The rates column starts right of the screen's centre.
    const double width = ui::screen().screenWidth;
    // The first limit is the smaller one on screens narrower than 480: a width of 400 gives 110,
    // while 640 gives 270 from the second.
    return std::min(width - 290, width / 2 - 50);
}

std::shared_ptr<ServicesListItem> ServicesListItem::create(const ServiceOriginModel& service,
                                                           bool rush) {
    auto item = std::make_shared<ServicesListItem>();
    item->name = "ServicesListItem";
    auto title = engine::display::newText(service.name().value_or(""), {"system", 30}, textWidth(),
                                          0, "left");
    const engine::Color dark = ui::hexColor("#444444");
    title->setColor(dark.r, dark.g, dark.b);
    title->setAnchor(0, 0);
    item->insert(title);
    auto rate = engine::display::newText(service.get_provider_rate_description(rush),
                                         {"system", 28}, textWidth(), 0, "left");
    const engine::Color mid = ui::grey(0.5);
    rate->setColor(mid.r, mid.g, mid.b);
    rate->setAnchor(0, 0);
    rate->setPosition(0, title->height() + 5);
    item->insert(rate);
    // The 30 covers the gap of 5 between the texts and 25 below the rate: texts of 36 and 34 make
    // a row of 100.
    item->content_height = title->height() + rate->height() + 30;
    return item;
}

std::shared_ptr<ServicesList> ServicesList::create() {
    auto list = std::make_shared<ServicesList>();
    list->name = "ServicesList";
    list->setData({});
    return list;
}

void ServicesList::setRush(const nlohmann::json& value) {
    // Only null and a boolean false turn rush off; a number 0 or an empty string counts as rush.
    rush_ = !value.is_null() && !(value.is_boolean() && !value.get<bool>());
}

void ServicesList::setData(const std::vector<ServiceOriginModel>& services) {
    removeChildren();
    rows_.clear();
    empty_.reset();
    if (services.empty()) {
        auto empty = engine::display::newText("Empty", {"system", 32});
        const engine::Color grey = ui::grey(0.6);
        empty->setColor(grey.r, grey.g, grey.b);
        empty->setAnchor(0, 0);
        insert(empty);
        empty_ = empty;
        return;
    }
    double y = 0;
    for (const ServiceOriginModel& service : services) {
        auto row = ServicesListItem::create(service, rush_);
        row->setPosition(0, y);
        insert(row);
        y += row->content_height;
        rows_.push_back(row);
    }
}

double ServicesList::getHeight() const {
    double height = 0;
    for (const auto& row : rows_) height += row->content_height;
    // Rows of 100 and 120 give 220 plus 50, so 270; an empty list falls back to kMinHeight.
    if (!rows_.empty()) height += rows_.front()->content_height / 2;
    return std::max(height, kMinHeight);
}

}  // namespace newOrder
