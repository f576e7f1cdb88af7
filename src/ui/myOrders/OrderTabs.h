#pragma once

// How my orders arranges what the server sent: the working list, the two tabs and the search.
//
// Working list: latest relevant time first (OrderModel::get_relevant_time); among equal times
// the order the server sent later goes first. One copy per order number: a second copy replaces
// the first, placed by its own time. Records without an order number are left out (they would
// draw an empty row and could not be opened).
//
//   open tab:    earliest relevant time first, orders below status 5 (an unknown status too)
//   history tab: latest first, orders at status 5 or more
//   search:      the orders whose onSearch holds for the lower-cased text; "" keeps them all

#include <string_view>
#include <vector>

#include "models/OrderBatch.h"

namespace myOrders {

enum Tab { kOpenTab = 1, kHistoryTab = 2 };

std::vector<BatchOrder> workingList(const std::vector<BatchOrder>& arrivals);
std::vector<BatchOrder> tabOrders(int tab, const std::vector<BatchOrder>& list);
std::vector<BatchOrder> searchOrders(const std::vector<BatchOrder>& list, std::string_view text);

}  // namespace myOrders
