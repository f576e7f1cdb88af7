#pragma once

// The pages of all orders as they come: highest order number first, one copy per number (a
// page that repeats an order replaces it in place), and the last page loaded. Each load belongs
// to a round that a refresh ends: the answer of a page asked for before the latest refresh
// changes nothing, so a late page is never mixed into a refreshed list. One page is asked for
// at a time; records without an order number are left out.
//
//   start()        -> round 1, page 0 to ask for
//   page 0 arrives -> 20 orders, last page 0; next() asks for page 1
//   refresh()      -> round 2, the list empty, page 0 to ask for; page 1 of round 1 is dropped

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/LatestOnly.h"
#include "models/OrderBatch.h"

namespace allOrders {

class PagedOrders {
  public:
    struct Request {
        LatestOnly::Tag round = 0;
        int page = 0;
    };

    // A fresh round from page 0 (showing and refreshing).
    Request restart();
    // Every answer still on its way is dropped (the screen was left).
    void abandon();
    // The page after the last one loaded, or nothing while a page of this round is on its way.
    std::optional<Request> next();
    // An answer to a request: false (and nothing changes) when it belongs to an earlier round.
    // A refused or failed answer (no batch or not ok) ends the wait and keeps the list.
    bool arrive(const Request& request, const std::shared_ptr<OrderBatch>& batch);

    std::vector<BatchOrder> orders() const;
    std::size_t size() const { return byId_.size(); }
    int lastPage() const { return lastPage_; }
    bool waiting() const { return waiting_; }

  private:
    std::map<std::int64_t, BatchOrder, std::greater<>> byId_;
    LatestOnly rounds_;
    int lastPage_ = 0;
    bool waiting_ = false;
};

}  // namespace allOrders
