/*
 * Draws an order as one table row, placing everything from the row's own width and height. build
 * fetches the status once and uses its colour for both the bar and the status name; the box goes
 * in first so that the texts and stars lie over it. The small functions for colour, window and
 * stars hold the rules and draw nothing, so they can be used without a row.
 */
#include "ui/common/orderItem.h"

#include <algorithm>
#include <cmath>

#include "core/DateText.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "models/UserRules.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace ui::orderItem {

namespace {

// kRight is a margin, not a position: the right-hand texts and stars end at width - 40.
constexpr double kLeft = 50, kRight = 40, kStarSize = 30;

// The box image is stretched separately in each direction to fill the row less its margins; the
// floor of 1 avoids dividing by a zero image size. The status bar goes in after the box so that it
// shows on top.
void addBox(const engine::GroupRef& row, double width, double height, const engine::Color& status) {
    const double boxWidth = screen().screenWidth - 20;
    if (auto box = engine::display::newImage("new-images/order-box.png")) {
        box->setScale(boxWidth / std::max(1.0, box->width()),
                      (height - 10) / std::max(1.0, box->height()));
        box->setPosition(width / 2, height / 2);
        row->insert(box);
    }
    auto bar = engine::display::newRect(8, height - 25);
    bar->setFillColor(status);
    bar->setPosition(width / 2 - boxWidth / 2 + 8, height / 2);
    row->insert(bar);
}

// Places star 5 at the right end and each lower one 34 further left, so their centres run from
// right - 15 to right - 151. With on = 3, stars 1 to 3 are lit. A star whose image fails to load
// leaves its gap and the others keep their places.
void addStars(const engine::GroupRef& row, int on, double right, double y) {
    for (int k = 5; k >= 1; --k) {
        auto star = engine::display::newImage(std::string("images/rate_star_") +
                                              (k <= on ? "on" : "off") + ".png");
        if (!star) continue;
        adjustImage(star.get(), kStarSize, kStarSize);
        star->setPosition(right - kStarSize / 2 - (5 - k) * (kStarSize + 4), y);
        row->insert(star);
    }
}

}  // namespace

std::optional<int> starsOf(std::optional<double> rating) {
    // Written as a negated comparison so that NaN also counts as not rated.
    if (!rating || !(*rating > 0)) return std::nullopt;
    // 4.7 gives 4 and 7 gives 5. A rating of 0.5 gives 0, which still draws a row of five unlit
    // stars. Capping before the cast keeps huge values within int.
    return static_cast<int>(std::min(5.0, std::floor(*rating)));
}

engine::widget::RowColor rowColor() {
    return palette().orderRow;
}

double rowHeight() {
    return (screen().screenWidth + 30) * 0.303;
}

engine::Color statusColor(std::optional<int> statusNumber) {
    const Palette& p = palette();
    // An absent number counts as 1, which has no case of its own and shares the default.
    switch (statusNumber.value_or(1)) {
        case 2:
            return p.text.pickupComplete;
        case 3:
            return p.text.inProgress;
        case 4:
            return p.text.outForDelivery;
        case 5:
        case 6:
            return p.text.finished;
        case 7:
            return p.text.cancelled;
        default:
            return p.text.waitingForPickup;
    }
}

// An empty label tells build to draw the window alone, in its own colour.
WindowLine windowLine(const BatchOrder& order, bool twoEvents) {
    const std::string pickup = toDate(order.pickup_time(), order.pickup_time_end());
    if (!twoEvents) return {"", pickup};
    if (order.get_status_num().value_or(1) <= 1) return {"Pick-up:", pickup};
    return {"Delivery:", toDate(order.dropoff_time(), order.dropoff_time_end())};
}

void build(const engine::GroupRef& row, const BatchOrder& order, double width, double height) {
    const auto id = order.id();
    if (!id) return;
    const std::optional<int> status = order.get_status_num();
    const engine::Color colour = statusColor(status);
    addBox(row, width, height, colour);

    // The lines below sit at fixed offsets from here, so the block stays centred when the row
    // height changes: a height of 210 puts the name at 30 and the status at 150.
    const double top = height / 2 - 75;
    const Palette& p = palette();
    const TypeScale& t = type();
    auto name = ui::addRowText(row, order.name().value_or(""), t.orderRowName, p.text.orderRowName,
                               kLeft, top);
    // The 300 held back keeps a long name clear of the order word and number at the right.
    trimText(*name, width - 300);

    const double right = width - kRight;
    ui::addRowText(row, getLanguageText("ORDER"), t.orderRowCaption, p.text.orderRowCaption, right,
                   top - 10, 1);
    ui::addRowText(row, "#" + std::to_string(*id), t.orderRowCaption, p.text.orderRowCaption, right,
                   top + 22, 1);

    const WindowLine line = windowLine(order, getLanguageFlag("TWO_EVENTS"));
    if (line.label.empty()) {
        ui::addRowText(row, line.window, t.orderRowWindow, p.text.orderRowWindowAlone, kLeft,
                       top + 62);
    } else {
        auto label = ui::addRowText(row, line.label, t.orderRowWindow, p.text.orderRowWindowLabel,
                                    kLeft, top + 62);
        // Starts 10 after the measured label, so the label must be made first: one 90 wide puts
        // the window at 50 + 90 + 10 = 150.
        ui::addRowText(row, line.window, t.orderRowWindow, p.text.orderRowWindow,
                       kLeft + label->width() + 10, top + 62);
    }
    ui::addRowText(row, order.order_status_name().value_or(""), t.orderRowStatus, colour, kLeft,
                   top + 120);
    if (auto stars = starsOf(order.rating())) addStars(row, *stars, right, top + 120);
}

void buildLoadMore(const engine::GroupRef& row, std::function<void()> callback, double width,
                   double height) {
    auto button = CElements::getLoadMoreButton(std::move(callback));
    button->setPosition(width / 2, height / 2);
    row->insert(button);
}

}  // namespace ui::orderItem
