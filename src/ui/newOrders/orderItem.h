#pragma once

// One row of the new orders list, drawn over the order box: the order's name; under the site's
// TWO_EVENTS flag the hours from pickup to delivery (with "(Rush Bonus)" for a rush order) and
// both windows, each under its site word, otherwise the pickup word and the delivery window; at
// the top right the site's word for an order, "#" and its number, and "Declined" in red when
// this provider declined it. An order without an id draws nothing.

#include <string>

#include "engine/display/DisplayObject.h"
#include "models/OrderModel.h"

namespace newOrders::orderItem {

void build(const engine::GroupRef& row, const OrderModel& order, double width, double height);

// "3 hours " from a 9:00 pickup and an 11:30 delivery (halves round up), plus "(Rush Bonus)"
// when the server sent rush as the text "1" (a number 1 or a true does not count here).
std::string durationLine(const OrderModel& order);

// The window under the pickup word when the site has no separate delivery: the delivery window,
// or the pickup window for an order that has no delivery time (rather than a date of 1970).
std::string singleWindow(const OrderModel& order);

inline constexpr double kNameWidth = 460;

}  // namespace newOrders::orderItem
