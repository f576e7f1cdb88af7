/*
 * Computes a transaction row's height and draws its content from the same pieces. rowHeight and
 * build both create their texts through descriptionText and lineText and share the offsets, so a
 * changed gap or font moves the measured and the drawn row together. This holds only if rowHeight
 * gets the same width that build later receives in its size, since the description wraps by it.
 */
#include "ui/wallet/ListItem.h"

#include <cmath>

#include "core/DateText.h"
#include "core/MoneyText.h"
#include "core/NumberText.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace ui::wallet::ListItem {

namespace {
constexpr double kLeft = 20, kTextLeft = kLeft + kAmountWidth + 20, kTop = 30;
// Under the description: the date line, then the item number.
constexpr double kDateGap = 30 - 13, kItemGap = 60 - 13;

// The text starts at 20 + 170 + 20 = 210, so a width of rowWidth - 240 leaves 30 units free at the
// right edge.
std::shared_ptr<engine::Text> descriptionText(const TransactionModel& t, double rowWidth) {
    return engine::display::newText(t.description().value_or(""), type().transactionDescription,
                                    rowWidth - 240);
}

std::shared_ptr<engine::Text> lineText(const std::string& text) {
    auto line = engine::display::newText(text, type().transactionLine);
    line->setColor(palette().text.transactionLine);
    line->setAnchor(0, 0);
    return line;
}
}  // namespace

bool isDeduction(double amount) {
    return amount < 0;
}

std::string amountText(double amount) {
    // The sign is turned around because the brackets already stand for the minus.
    if (isDeduction(amount)) return "($" + toCurrency(-amount) + ")";
    return "$" + toCurrency(amount);
}

std::string dateLine(const TransactionModel& t, double now) {
    const double till = t.pending_till();
    if (till > now) {
        // Both times are in seconds: 5400 left is 1.5 hours and reads as 2.
        const double hours = std::ceil((till - now) / 3600);
        return "Pending for " + numberToText(hours) + " hours";
    }
    // A missing time is passed on as a JSON null.
    return toTransactionDate(t.unixtime() ? nlohmann::json(*t.unixtime()) : nlohmann::json());
}

double rowHeight(const TransactionModel& t, double screenWidth) {
    const double chars = static_cast<double>(t.description().value_or("").size());
    // On a screen 650 wide, 120 characters give 120 * 600 / 600 + 150 = 270. The floor of 1 keeps
    // widths of 50 or less from dividing by zero or turning negative.
    const double byLength = chars * 600 / std::max(1.0, screenWidth - 50) + 150;
    // A description that wraps to more lines than its length suggests (wide letters, long
    // words) still gets the room its texts take.
    const double texts =
        kTop + descriptionText(t, screenWidth)->height() + kItemGap + lineText("item #")->height();
    return std::max(byLength, texts);
}

void build(const engine::GroupRef& row, const TransactionModel& t, RowSize size) {
    // Inserted first so the texts lie over it; if the image can't be loaded, the row is drawn
    // without a box.
    if (auto box = engine::display::newImage("new-images/order-box.png")) {
        box->setAnchor(0, 0);
        box->setPosition(0, 0);
        box->setScale(size.width / std::max(1.0, box->width()),
                      size.height / std::max(1.0, box->height()));
        row->insert(box);
    }

    // A missing amount is drawn as zero, in the earning color.
    const double amount = t.amount().value_or(0);
    auto value = engine::display::newText(amountText(amount), type().transactionAmount);
    value->setColor(isDeduction(amount) ? palette().text.deduction : palette().text.earning);
    // Shrinks a long amount one size at a time until it fits its 170 units; stopping at size 1
    // makes sure the loop ends.
    while (value->width() > kAmountWidth && value->size() > 1)
        value->setFontSize(value->size() - 1);
    // Held by the right edge at 20 + 170 = 190, so amounts line up on the right from row to row.
    value->setAnchor(1, 0);
    value->setPosition(kLeft + kAmountWidth, kTop);
    row->insert(value);

    auto description = descriptionText(t, size.width);
    description->setColor(palette().text.transactionDescription);
    description->setAnchor(0, 0);
    description->setPosition(kTextLeft, kTop);
    row->insert(description);
    // The date and item lines hang from the real bottom of the wrapped description, so they move
    // down with each extra line.
    const double below = kTop + description->height();

    auto date = lineText(dateLine(t, wallClockNow()));
    date->setPosition(kTextLeft, below + kDateGap);
    row->insert(date);

    auto item = lineText("item #" + (t.id() ? std::to_string(*t.id()) : std::string()));
    item->setPosition(kTextLeft, below + kItemGap);
    row->insert(item);

    if (t.order_id()) {
        if (auto arrow = engine::display::newImage("images/forward.png")) {
            arrow->setAlpha(0.5);
            arrow->setPosition(size.width - 40, size.height / 2);
            row->insert(arrow);
        }
    }
}

}  // namespace ui::wallet::ListItem
