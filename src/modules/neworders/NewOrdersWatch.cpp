/*
 * Polls for new orders in a loop: look() sends the request, and onReply() compares the answer with
 * the ids known so far and arms the timer that leads to the next look(). start() and a resume
 * enter the loop through lookNow(), while stop() and a suspend cancel the timer. What one reply
 * taught is carried to the next in known_, baseline_ and count_.
 */
#include "modules/neworders/NewOrdersWatch.h"

#include <algorithm>

#include "Services/OrdersApi.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

NewOrdersWatch::NewOrdersWatch(nlohmann::json locationId)
    : location_(std::move(locationId)), alive_(std::make_shared<bool>(true)) {
    if (!engine::Runtime::exists()) return;
    // The callbacks hold a weak pointer, so they can tell that this object has gone before they
    // touch its members.
    std::weak_ptr<bool> alive = alive_;
    systemListener_ = engine::Runtime::current().system().addSystemListener(
        [this, alive](const engine::SystemEvent& e) {
            if (auto a = alive.lock(); !a || !*a || !running_) return;
            if (e.type == engine::LifeCycle::Suspend) {
                cancelTimer();
            } else if (e.type == engine::LifeCycle::Resume) {
                lookNow();
            }
        });
}

NewOrdersWatch::~NewOrdersWatch() {
    *alive_ = false;
    cancelTimer();
    if (systemListener_ && engine::Runtime::exists())
        engine::Runtime::current().system().remove(systemListener_);
}

void NewOrdersWatch::start() {
    if (running_) return;
    running_ = true;
    lookNow();
}

void NewOrdersWatch::stop() {
    running_ = false;
    cancelTimer();
}

void NewOrdersWatch::lookNow() {
    cancelTimer();
    look();
}

void NewOrdersWatch::schedule(double delayMs) {
    cancelTimer();
    if (!running_) return;
    std::weak_ptr<bool> alive = alive_;
    timer_ = engine::loop().setBackgroundTimeout(delayMs, [this, alive] {
        if (auto a = alive.lock(); !a || !*a) return;
        timer_ = 0;
        look();
    });
}

void NewOrdersWatch::cancelTimer() {
    if (timer_ && engine::hasLoop()) engine::loop().cancel(timer_);
    timer_ = 0;
}

void NewOrdersWatch::look() {
    // While a request is under way none is added, and its reply arms the next timer. With a null
    // location nothing is sent and no timer is set.
    if (looking_ || location_.is_null()) return;
    looking_ = true;
    std::weak_ptr<bool> alive = alive_;
    OrdersApi::init().getNewOrders(location_,
                                   RawReply{[this, alive](const std::string& text, RequestId) {
                                       if (auto a = alive.lock(); a && *a) onReply(text);
                                   }});
}

void NewOrdersWatch::seen(const OrderBatch& batch) {
    if (!batch.isOk()) return;
    for (std::size_t i = 0; i < batch.size(); ++i)
        if (auto id = batch.id(i)) known_.insert(*id);
    baseline_ = true;
    count_ = batch.size();
}

void NewOrdersWatch::onReply(const std::string& text) {
    looking_ = false;
    std::shared_ptr<OrderBatch> batch = OrderBatch::fromReply(text, OrderBatch::Reading::sortKeys);
    // Failures in a row wait 2, 4 and then 8 minutes, where the cap holds.
    if (!batch || !batch->isOk()) {
        // Offline (or refused): look again later, less often.
        period_ = std::min(period_ * 2, kMaxPeriodMs);
        return schedule(period_);
    }
    period_ = kPeriodMs;
    Look look;
    look.batch = batch;
    // If 1 and 2 are known and the reply lists 2 and 3, only 3 has arrived. Id 1 is then forgotten
    // and would count as arrived if it came back.
    std::set<std::int64_t> now;
    for (const BatchOrder& order : batch->orders()) {
        const auto id = order.id();
        if (!id) continue;
        now.insert(*id);
        if (baseline_ && !known_.count(*id)) look.arrived.push_back(order);
    }
    known_ = std::move(now);
    baseline_ = true;
    count_ = batch->size();
    schedule(period_);
    // A listener may add or remove listeners while it is called, so the loop walks a copy and
    // skips those removed meanwhile.
    const auto listeners = listeners_;
    for (const auto& [id, fn] : listeners)
        if (listeners_.count(id) && fn) fn(look);
}

std::uint64_t NewOrdersWatch::addListener(Listener listener) {
    const std::uint64_t id = nextListener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void NewOrdersWatch::removeListener(std::uint64_t id) {
    listeners_.erase(id);
}
