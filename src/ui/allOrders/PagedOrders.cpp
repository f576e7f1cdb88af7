#include "ui/allOrders/PagedOrders.h"

namespace allOrders {

PagedOrders::Request PagedOrders::restart() {
    byId_.clear();
    lastPage_ = 0;
    waiting_ = true;
    return {++round_, 0};
}

void PagedOrders::abandon() {
    ++round_;
    waiting_ = false;
}

std::optional<PagedOrders::Request> PagedOrders::next() {
    if (waiting_) return std::nullopt;
    waiting_ = true;
    return Request{round_, lastPage_ + 1};
}

bool PagedOrders::arrive(const Request& request, const std::shared_ptr<OrderBatch>& batch) {
    if (request.round != round_) return false;
    waiting_ = false;
    if (!batch || !batch->isOk()) return true;
    for (const BatchOrder& order : batch->orders()) {
        const auto id = order.id();
        if (!id) continue;
        byId_.insert_or_assign(*id, order);
    }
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
