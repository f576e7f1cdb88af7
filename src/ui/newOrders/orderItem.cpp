/*
 * Draws one order into a row group and words its time texts. build sets out two columns around the
 * row's vertical middle: name and times from the left margin, order word, number and declined mark
 * at the right. The times have two layouts, chosen by a site flag, and take their wording from
 * durationLine or singleWindow. Nothing is kept between calls.
 */
#include "ui/newOrders/orderItem.h"

#include <cmath>

#include "core/NumberText.h"
#include "core/Utils.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "models/UserRules.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace newOrders::orderItem {

namespace {

constexpr double kLeft = 50, kRight = 50;

// y is the first line's position; the others follow 42 apart, so two events take y, y + 42 and y +
// 84.
void drawTimes(const engine::GroupRef& row, const OrderModel& order, double y) {
    const ui::Palette& p = ui::palette();
    const ui::TypeScale& t = ui::type();
    const std::string pickup = getLanguageText("TIME1");
    if (getLanguageFlag("TWO_EVENTS")) {
        const std::string dropoffWindow = toDate(order.dropoff_time(), order.dropoff_time_end());
        ui::addRowText(row, durationLine(order), t.newOrderRowLead, p.text.newOrderRowLead, kLeft,
                       y);
        ui::addRowText(row, pickup + ": " + toDate(order.pickup_time(), order.pickup_time_end()),
                       t.newOrderRowWindow, p.text.newOrderRowWindow, kLeft, y + 42);
        ui::addRowText(row, getLanguageText("TIME2") + ": " + dropoffWindow, t.newOrderRowWindow,
                       p.text.newOrderRowWindow, kLeft, y + 84);
        return;
    }
    ui::addRowText(row, pickup, t.newOrderRowLead, p.text.newOrderRowLead, kLeft, y);
    ui::addRowText(row, singleWindow(order), t.newOrderRowWindow, p.text.newOrderRowWindow, kLeft,
                   y + 42);
}

}  // namespace

std::string durationLine(const OrderModel& order) {
    // Adding a half before floor rounds to the nearest hour: 80 minutes is 1.33, plus 0.5 is 1.83,
    // which gives 1.
    const double hours = std::floor((order.dropoff_time() - order.pickup_time()) / 3600 + 0.5);
    std::string line = numberToText(hours) + " hours ";
    const nlohmann::json* rush = order.value("rush");
    if (rush && rush->is_string() && *rush == "1") line += "(Rush Bonus)";
    return line;
}

std::string singleWindow(const OrderModel& order) {
    if (order.dropoff_time() == 0) return toDate(order.pickup_time(), order.pickup_time_end());
    return toDate(order.dropoff_time(), order.dropoff_time_end());
}

void build(const engine::GroupRef& row, const OrderModel& order, double width, double height) {
    // Leaving here keeps the group empty and makes the *order.id() below valid.
    if (!order.id()) return;
    // The box goes in first so that the texts lie over it; if no image can be made, the texts are
    // still drawn.
    if (auto box = engine::display::newImage("new-images/order-box.png")) {
        box->setPosition(width / 2, height / 2);
        row->insert(box);
    }
    // For a row 200 high, top is 15: the time lines stand at 65, 107 and 149, the number at 47 and
    // "Declined" at 85.
    const double top = height / 2 - 85;
    const ui::Palette& p = ui::palette();
    const ui::TypeScale& t = ui::type();
    auto name = ui::addRowText(row, order.name().value_or(""), t.newOrderRowName,
                               p.text.orderRowName, kLeft, top);
    ui::trimText(*name, kNameWidth);
    drawTimes(row, order, top + 50);

    const double right = width - kRight;
    ui::addRowText(row, getLanguageText("ORDER"), t.newOrderRowCaption, p.text.orderRowCaption,
                   right, top, 1);
    ui::addRowText(row, "#" + std::to_string(*order.id()), t.newOrderRowCaption,
                   p.text.orderRowCaption, right, top + 32, 1);
    if (order.declined())
        ui::addRowText(row, "Declined", t.newOrderRowDeclined, p.text.newOrderRowDeclined, right,
                       top + 70, 1);
}

}  // namespace newOrders::orderItem
