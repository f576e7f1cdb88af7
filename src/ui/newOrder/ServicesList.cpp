/*
 * Draws the services as a column of name and rate pairs, or one placeholder text when there are
 * none. setData discards the old drawing and builds a new one, reading the rush flag as it goes,
 * so setRush has to come before it to have an effect. Nothing here reports a changed height; the
 * owner asks getHeight after new data.
 */
#include "ui/newOrder/ServicesList.h"

#include <algorithm>

#include "engine/display/Text.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace newOrder {

double ServicesListItem::textWidth() {
    // The rates column starts right of the screen's centre.
    const double width = ui::screen().screenWidth;
    // The second limit is the smaller one above a width of 480: 640 gives min(350, 270) = 270,
    // while 400 gives min(110, 150) = 110.
    return std::min(width - 290, width / 2 - 50);
}

std::shared_ptr<ServicesListItem> ServicesListItem::create(const ServiceOriginModel& service,
                                                           bool rush) {
    auto item = std::make_shared<ServicesListItem>();
    item->name = "ServicesListItem";
    auto title = engine::display::newText(service.name().value_or(""), ui::type().rowValue,
                                          textWidth(), 0, "left");
    title->setColor(ui::palette().text.rowValue);
    title->setAnchor(0, 0);
    item->insert(title);
    auto rate = engine::display::newText(service.get_provider_rate_description(rush),
                                         ui::type().serviceRate, textWidth(), 0, "left");
    rate->setColor(ui::palette().text.serviceRate);
    rate->setAnchor(0, 0);
    rate->setPosition(0, title->height() + 5);
    item->insert(rate);
    // The 30 includes the gap of 5 between the texts. A title 36 high and a rate 30 high make 96,
    // which leaves 25 free under the rate.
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
    // Any value but null and false counts as rush, even 0 or an empty string. The type is checked
    // first because get<bool>() throws on a value that isn't a boolean.
    rush_ = !value.is_null() && !(value.is_boolean() && !value.get<bool>());
}

void ServicesList::setData(const std::vector<ServiceOriginModel>& services) {
    removeChildren();
    // getHeight sums rows_, so rows left here would still count after their drawings are gone.
    rows_.clear();
    empty_.reset();
    if (services.empty()) {
        auto empty = engine::display::newText("Empty", ui::type().servicesEmpty);
        empty->setColor(ui::palette().text.servicesEmpty);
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
    // Rows of 96 and 100 give 196 + 48 = 244.
    if (!rows_.empty()) height += rows_.front()->content_height / 2;
    return std::max(height, kMinHeight);
}

}  // namespace newOrder
