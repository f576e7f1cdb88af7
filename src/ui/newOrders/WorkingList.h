#pragma once

// The new orders list's order: earliest pickup first; among equal pickup times the order that
// arrived last goes first.
//
// An order is inserted by walking from the front while its pickup time is later than that of
// the order there, and going in before the first one it does not pass. A second copy of an
// order already listed replaces it: where the copy meets it at that position, in its place;
// elsewhere (its pickup time moved) the old copy leaves and the new one goes in where it
// belongs, so an order is never listed twice. Ids and times are compared as numbers.
//
//   pickups 9:00 (#1), 11:00 (#2); insert #3 at 10:00  ->  #1, #3, #2
//   insert #4 at 9:00                                   ->  #4, #1, #3, #2
//   insert #2 again at 8:00                             ->  #2, #4, #1, #3

#include <algorithm>
#include <vector>

namespace newOrders {

// Order: anything with id() (an optional whole number) and pickup_time() (a number).
template <class Order>
void insertByPickup(std::vector<Order>& list, Order order) {
    if (order.id()) {
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Order& o) { return o.id() == order.id(); }),
                   list.end());
    }
    auto at = list.begin();
    while (at != list.end() && order.pickup_time() > at->pickup_time()) ++at;
    list.insert(at, std::move(order));
}

}  // namespace newOrders
