#pragma once

// One row of the provider's order lists (my orders and all orders share it), over the order box: a
// bar in the status colour at the left edge; the order's name; at the top right the site's word for
// an order and "#" with its number; the window that matters now (under the site's TWO_EVENTS flag
// "Pick-up:" while waiting for pickup, else "Delivery:"; without the flag the pickup window);
// the status name as received, in its colour; and the client's rating as stars when there is
// one. An order without a number draws nothing. A load-more row holds only the "Load More"
// button.
//
// Status colours by number (the palette's): 1 waiting for pickup, 2 pickup complete, 3 in
// progress, 4 out for delivery, 5 and 6 finished, 7 cancelled; a status outside the vocabulary
// reads as 1.

#include <functional>
#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Paint.h"
#include "engine/widget/TableView.h"
#include "models/OrderBatch.h"

namespace ui::orderItem {

void build(const engine::GroupRef& row, const BatchOrder& order, double width, double height);
void buildLoadMore(const engine::GroupRef& row, std::function<void()> callback, double width,
                   double height);

engine::Color statusColor(std::optional<int> statusNumber);
// "Pick-up: <window>" / "Delivery: <window>" under TWO_EVENTS (label and window apart), or
// the pickup window alone.
struct WindowLine {
    std::string label, window;
};
WindowLine windowLine(const BatchOrder& order, bool twoEvents);

// The stars a client's rating shows, as on the order screen: whole stars, at most five;
// nothing for a rating of 0 or less (not rated) or none.
std::optional<int> starsOf(std::optional<double> rating);

// (screen width + 30) x 0.303.
double rowHeight();
// Light grey, light blue while pressed.
engine::widget::RowColor rowColor();

}  // namespace ui::orderItem
