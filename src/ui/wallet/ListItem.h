#pragma once

// Draws one wallet transaction row over the order box: the amount at the left (red and in
// brackets when money left the wallet), the description, how long it stays pending or its
// date, the item number, and an arrow when the transaction opens an order.

#include <string>

#include "engine/display/DisplayObject.h"
#include "models/TransactionModel.h"
#include "ui/common/SimpleList.h"

namespace ui::wallet::ListItem {

// row: the row's group, (0, 0) at its top-left corner.
void build(const engine::GroupRef& row, const TransactionModel& transaction, RowSize size);

// The row's height: the description's characters x 600 / (screen width - 50), plus 150, and
// never less than its texts take (the wrapped description and the date and item lines under
// it), so a long description does not run into the next row.
double rowHeight(const TransactionModel& transaction, double screenWidth);

// -25 -> "($25.00)"; 1234.5 -> "$1,234.50".
std::string amountText(double amount);
bool isDeduction(double amount);
// "Pending for 2 hours" while pending_till lies ahead of now (hours rounded up), else the
// transaction's date.
std::string dateLine(const TransactionModel& transaction, double now);

inline constexpr double kAmountWidth = 170;

}  // namespace ui::wallet::ListItem
