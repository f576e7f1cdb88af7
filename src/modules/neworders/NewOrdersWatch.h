#pragma once

// Looks at the new orders of the signed-in provider's location by itself while the app is in
// front, with the call the new-orders list and the dashboard's count make (getNewOrders): every
// kPeriodMs, twice as long after each look that failed (up to kMaxPeriodMs), and never while
// the app is suspended (a resume looks at once). Each look that got the list tells the
// listeners the whole reply and the orders that were not there at the previous look; the first
// look of a session only learns what is there.
//
// A screen that loads the list itself hands its reply to seen(), so the next look does not
// announce what the provider has just been shown.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "models/OrderBatch.h"

class NewOrdersWatch {
  public:
    static constexpr double kPeriodMs = 60000;
    static constexpr double kMaxPeriodMs = 8 * 60000;

    struct Look {
        std::shared_ptr<OrderBatch> batch;  // the whole reply, read for the list (sort keys)
        std::vector<BatchOrder> arrived;    // not there at the previous look
    };
    using Listener = std::function<void(const Look& look)>;

    explicit NewOrdersWatch(nlohmann::json locationId);
    ~NewOrdersWatch();
    NewOrdersWatch(const NewOrdersWatch&) = delete;
    NewOrdersWatch& operator=(const NewOrdersWatch&) = delete;

    // Looks now and from then on every period; stop ends it (no timer is left).
    void start();
    void stop();
    bool running() const { return running_; }
    // A look now (when none is under way); the period starts again from it.
    void lookNow();
    // A reply the provider was shown by a screen's own load.
    void seen(const OrderBatch& batch);

    // The number of new orders at the last look that got the list.
    std::optional<std::size_t> count() const { return count_; }

    std::uint64_t addListener(Listener listener);
    void removeListener(std::uint64_t id);

  private:
    void look();
    void onReply(const std::string& text);
    void schedule(double delayMs);
    void cancelTimer();

    nlohmann::json location_;
    bool running_ = false;
    bool looking_ = false;
    bool baseline_ = false;  // the orders of a first look are known
    std::set<std::int64_t> known_;
    std::optional<std::size_t> count_;
    double period_ = kPeriodMs;
    std::uint64_t timer_ = 0;
    std::uint64_t systemListener_ = 0;
    std::map<std::uint64_t, Listener> listeners_;
    std::uint64_t nextListener_ = 1;
    std::shared_ptr<bool> alive_;
};
