#include "models/OrderBatch.h"

#include "core/NumberText.h"
#include "engine/crypto/JsonRecords.h"

namespace {
// The members every order needs at once, by position.
enum Key : std::size_t { kId, kPickup, kDropoff, kStatusName };
}  // namespace

std::shared_ptr<OrderBatch> OrderBatch::fromReply(std::string_view text) {
    auto list = engine::json::RecordList::read(
        text, "result", {"order_id", "pickup_time", "dropoff_time", "/order_status/name"});
    if (!list) return nullptr;
    std::shared_ptr<OrderBatch> batch(new OrderBatch());
    batch->list_ = std::move(list);
    batch->status_ = batch->list_->rootMember("status");
    batch->message_ = batch->list_->rootMember("message");
    batch->models_.resize(batch->list_->size());
    return batch;
}

bool OrderBatch::isOk() const {
    return status_.is_string() && status_ == "ok";
}

std::size_t OrderBatch::size() const {
    return list_->size();
}

std::optional<std::int64_t> OrderBatch::id(std::size_t i) const {
    return wholeNumber(list_->member(i, kId));
}

double OrderBatch::pickup_time(std::size_t i) const {
    return toNumber(list_->member(i, kPickup)).value_or(0);
}

double OrderBatch::dropoff_time(std::size_t i) const {
    return toNumber(list_->member(i, kDropoff)).value_or(0);
}

std::optional<std::string> OrderBatch::order_status_name(std::size_t i) const {
    const nlohmann::json& name = list_->member(i, kStatusName);
    if (!name.is_string()) return std::nullopt;
    return name.get<std::string>();
}

const OrderModel& OrderBatch::model(std::size_t i) const {
    std::unique_ptr<OrderModel>& slot = models_.at(i);
    if (!slot) slot = std::make_unique<OrderModel>(list_->record(i));
    return *slot;
}

std::size_t OrderBatch::builtCount() const {
    std::size_t n = 0;
    for (const auto& m : models_) n += m ? 1 : 0;
    return n;
}

std::vector<BatchOrder> OrderBatch::orders() const {
    std::vector<BatchOrder> out;
    out.reserve(size());
    auto self = shared_from_this();
    for (std::size_t i = 0; i < size(); ++i) out.emplace_back(self, i);
    return out;
}
