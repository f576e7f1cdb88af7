/*
 * Turns the raw arrivals into the orders a tab displays. workingList() removes duplicates and
 * sorts newest first, tabOrders() relies on that order when it splits the list by status, and
 * searchOrders() filters a list without reordering it.
 */
#include "ui/myOrders/OrderTabs.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_map>

namespace myOrders {

std::vector<BatchOrder> workingList(const std::vector<BatchOrder>& arrivals) {
    // Index of the last arrival per id. For ids 5, 7, 5 it holds 5 at 2 and 7 at 1, so the first 5
    // is dropped; orders without an id never enter the list.
    std::unordered_map<std::int64_t, std::size_t> last;
    last.reserve(arrivals.size());
    for (std::size_t i = 0; i < arrivals.size(); ++i)
        if (auto id = arrivals[i].id()) last[*id] = i;
    // Later arrivals first, so that the stable sort keeps them ahead among equal times.
    std::vector<BatchOrder> list;
    // Times are computed once per order, and indexes are sorted in place of whole orders.
    std::vector<double> times;
    list.reserve(last.size());
    for (std::size_t i = arrivals.size(); i-- > 0;) {
        const auto id = arrivals[i].id();
        if (id && last[*id] == i) list.push_back(arrivals[i]);
    }
    times.reserve(list.size());
    for (const BatchOrder& o : list) times.push_back(o.get_relevant_time());
    std::vector<std::size_t> order(list.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&times](std::size_t a, std::size_t b) { return times[a] > times[b]; });
    std::vector<BatchOrder> sorted;
    sorted.reserve(list.size());
    for (std::size_t i : order) sorted.push_back(list[i]);
    return sorted;
}

std::vector<BatchOrder> tabOrders(int tab, const std::vector<BatchOrder>& list) {
    std::vector<BatchOrder> out;
    out.reserve(list.size());
    auto closed = [](const BatchOrder& o) {
        // A missing status counts as 1.
        return o.get_status_num().value_or(1) >= OrderModel::max_status_num;
    };
    if (tab == kHistoryTab) {
        for (const BatchOrder& o : list)
            if (closed(o)) out.push_back(o);
    } else {
        // Walks the list backwards, so open orders come oldest first while history stays newest
        // first.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (!closed(*it)) out.push_back(*it);
    }
    return out;
}

std::vector<BatchOrder> searchOrders(const std::vector<BatchOrder>& list, std::string_view text) {
    if (text.empty()) return list;
    std::string lower(text);
    // The cast matters: std::tolower is undefined for negative char values, which bytes of
    // non-ASCII text can be.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const OrderSearchQuery query(lower);
    std::vector<BatchOrder> out;
    for (const BatchOrder& o : list)
        if (o.onSearch(query)) out.push_back(o);
    return out;
}

}  // namespace myOrders
