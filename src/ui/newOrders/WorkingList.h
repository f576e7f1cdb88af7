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
#include <cstdint>
#include <map>
#include <utility>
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
    // The list is sorted by pickup: the first order the new one does not pass.
    auto at = std::lower_bound(list.begin(), list.end(), order,
                               [](const Order& listed, const Order& added) {
                                   return added.pickup_time() > listed.pickup_time();
                               });
    list.insert(at, std::move(order));
}

// Every order of an answer, in the server's order, with the same outcome as inserting them one
// by one, but in n log n: a long answer would otherwise cost a frame's time many times over.
template <class Order>
void insertAllByPickup(std::vector<Order>& list, std::vector<Order> orders) {
    // The last copy of each number is the one that stays.
    std::map<std::int64_t, std::size_t> last;
    for (std::size_t i = 0; i < orders.size(); ++i)
        if (auto id = orders[i].id()) last[*id] = i;
    std::vector<std::pair<std::size_t, Order>> added;  // arrival, order
    for (std::size_t i = 0; i < orders.size(); ++i) {
        auto id = orders[i].id();
        if (!id || last[*id] == i) added.emplace_back(i, std::move(orders[i]));
    }
    // Earliest pickup first; among equal ones the later arrival first.
    std::sort(added.begin(), added.end(), [](const auto& a, const auto& b) {
        if (a.second.pickup_time() != b.second.pickup_time())
            return a.second.pickup_time() < b.second.pickup_time();
        return a.first > b.first;
    });
    std::vector<Order> kept;
    kept.reserve(list.size());
    for (Order& o : list) {
        auto id = o.id();
        if (!id || !last.count(*id)) kept.push_back(std::move(o));
    }
    // What arrived goes before what was listed at the same pickup time.
    std::vector<Order> merged;
    merged.reserve(kept.size() + added.size());
    auto k = kept.begin();
    for (auto& [arrival, order] : added) {
        while (k != kept.end() && k->pickup_time() < order.pickup_time())
            merged.push_back(std::move(*k++));
        merged.push_back(std::move(order));
    }
    while (k != kept.end()) merged.push_back(std::move(*k++));
    list = std::move(merged);
}

}  // namespace newOrders
