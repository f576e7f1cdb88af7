/*
 * Draws one order as a table row and supplies the row's height and colours. build works from the
 * order alone: it takes the status colour first, because the edge bar and the status text share
 * it, then places the texts and stars at fixed offsets from one reference line. The choices that
 * depend on data (colour, time window, star count) are separate functions without drawing, so they
 * can be used apart from a row.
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
#include "ui/common/Paints.h"
#include "ui/common/Screen.h"

namespace ui::orderItem {

namespace {

constexpr double kLeft = 50, kRight = 40, kStarSize = 30;

void addBox(const engine::GroupRef& row, double width, double height, const engine::Color& status) {
    const double boxWidth = screen().screenWidth - 20;
    // The box image is optional: without it the row still gets its status bar and texts. The max
    // with 1 keeps an image of zero size from dividing by zero.
    if (auto box = engine::display::newImage("new-images/order-box.png")) {
        box->setScale(boxWidth / std::max(1.0, box->width()),
                      (height - 10) / std::max(1.0, box->height()));
        box->setPosition(width / 2, height / 2);
        row->insert(box);
    }
    auto bar = engine::display::newRect(8, height - 25);
    bar->setFillColor(status.r, status.g, status.b);
    // The bar is 8 wide and centred 8 inside the box's left edge, so it covers 4 to 12 from that
    // edge.
    bar->setPosition(width / 2 - boxWidth / 2 + 8, height / 2);
    row->insert(bar);
}

void addStars(const engine::GroupRef& row, int on, double right, double y) {
    // Laid out from the right: star 5 is centred at right - 15 and star 1 at right - 151, each
    // step being 34. With on = 3, stars 5 and 4 use the "off" image and the other three "on".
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
    // Written as a negated comparison so that NaN counts as unrated too. A rating of 4.7 gives 4
    // and 7 gives 5; 0.5 gives 0, which is still a value and draws five "off" stars, unlike no
    // rating, which draws none.
    if (!rating || !(*rating > 0)) return std::nullopt;
    return static_cast<int>(std::min(5.0, std::floor(*rating)));
}

engine::widget::RowColor rowColor() {
    return {grey(0.95), {0.84, 0.91, 0.99, 1}};
}

double rowHeight() {
    // A screen width of 640 gives 670 x 0.303 = 203.01.
    return (screen().screenWidth + 30) * 0.303;
}

engine::Color statusColor(std::optional<int> statusNumber) {
    switch (statusNumber.value_or(1)) {
        case 2:
            return hexColor("#0f80ff");
        case 3:
            return hexColor("#591fc7");
        case 4:
            return hexColor("#fc37d0");
        case 5:
        case 6:
            return hexColor("#18b238");
        case 7:
            return hexColor("#fb004f");
        default:
            return hexColor("#AAAAAA");
    }
}

WindowLine windowLine(const BatchOrder& order, bool twoEvents) {
    const std::string pickup = toDate(order.pickup_time(), order.pickup_time_end());
    if (!twoEvents) return {"", pickup};
    // An order without a status number counts as 1, the same default statusColor uses, so it shows
    // the pickup window.
    if (order.get_status_num().value_or(1) <= 1) return {"Pick-up:", pickup};
    return {"Delivery:", toDate(order.dropoff_time(), order.dropoff_time_end())};
}

void build(const engine::GroupRef& row, const BatchOrder& order, double width, double height) {
    const auto id = order.id();
    // Leaves before addBox, so a row without a number has no empty box either.
    if (!id) return;
    const std::optional<int> status = order.get_status_num();
    const engine::Color colour = statusColor(status);
    addBox(row, width, height, colour);

    // The reference line for every text: at a row height of 203 it is 26.5, the window line is at
    // 88.5 and the status line at 146.5.
    const double top = height / 2 - 75;
    auto name =
        ui::addRowText(row, order.name().value_or(""), {"system", 38}, {0, 0, 0, 1}, kLeft, top);
    // Keeps a long name clear of the order word and number at the right end of the same line.
    trimText(*name, width - 300);

    const engine::Color caption = grey(0.55);
    const double right = width - kRight;
    ui::addRowText(row, getLanguageText("ORDER"), {"system", 25}, caption, right, top - 10, 1);
    ui::addRowText(row, "#" + std::to_string(*id), {"system", 25}, caption, right, top + 22, 1);

    const WindowLine line = windowLine(order, getLanguageFlag("TWO_EVENTS"));
    const engine::FontSpec font{"system", 30};
    if (line.label.empty()) {
        ui::addRowText(row, line.window, font, hexColor("#555555"), kLeft, top + 62);
    } else {
        auto label = ui::addRowText(row, line.label, font, {0, 0, 0, 1}, kLeft, top + 62);
        // The window starts 10 after the label's measured width, so "Pick-up:" and "Delivery:"
        // both fit without fixed columns.
        ui::addRowText(row, line.window, font, grey(0.6), kLeft + label->width() + 10, top + 62);
    }
    ui::addRowText(row, order.order_status_name().value_or(""), {"system", 35}, colour, kLeft,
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
