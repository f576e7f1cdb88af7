/*
 * Merges order pages into one sorted map and lets rounds_ decide which answers still count.
 * restart and next set waiting_ and hand out a request, which has to come back to arrive with its
 * answer.
 */
#include "ui/allOrders/PagedOrders.h"

namespace allOrders {

PagedOrders::Request PagedOrders::restart() {
    byId_.clear();
    lastPage_ = 0;
    waiting_ = true;
    return {rounds_.begin(), 0};
}

void PagedOrders::abandon() {
    rounds_.drop();
    waiting_ = false;
}

std::optional<PagedOrders::Request> PagedOrders::next() {
    if (waiting_) return std::nullopt;
    waiting_ = true;
    return Request{rounds_.latest(), lastPage_ + 1};
}

bool PagedOrders::arrive(const Request& request, const std::shared_ptr<OrderBatch>& batch) {
    if (!rounds_.isLatest(request.round)) return false;
    waiting_ = false;
    if (!batch || !batch->isOk()) return true;
    for (const BatchOrder& order : batch->orders()) {
        const auto id = order.id();
        if (!id) continue;
        byId_.insert_or_assign(*id, order);
    }
    // Moves on only after a good answer: if page 3 fails, this stays 2 and next() asks for 3
    // again.
    lastPage_ = request.page;
    return true;
}

std::vector<BatchOrder> PagedOrders::orders() const {
    std::vector<BatchOrder> out;
    out.reserve(byId_.size());
    for (const auto& [id, order] : byId_) out.push_back(order);
    return out;
}

}  // namespace allOrders
