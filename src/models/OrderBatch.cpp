/*
 * Parses one list reply once and answers per-order questions by position, taking values either
 * from members picked out during the parse or from a full OrderModel built on demand. The static
 * factory fills the record list, the envelope values and the table from order position to record,
 * and the accessors read through that table. The reading mode chosen there decides which source an
 * accessor uses and whether search goes through prepared keys or models. Handles given out by the
 * batch share ownership of it.
 */
#include "models/OrderBatch.h"

#include "core/NumberText.h"
#include "engine/core/UsageError.h"
#include "engine/json/JsonRecords.h"

namespace {
// The members every order needs at once, by position.
enum Key : std::size_t {
    // The values index the key list in fromReply, so both must keep the same order. The first four
    // are read in either mode, the rest only for list rows.
    kId,
    kPickup,
    kDropoff,
    kOrderStatusName,
    kName,
    kPickupEnd,
    kDropoffEnd,
    kStatus,
    kSpecialRequest,
    kFirstName,
    kLastName,
    kCommercialAccount,
    kEmail,
    kRating
};

// A number, null or other non-string value gives nothing; it is not converted to text.
std::optional<std::string> textOf(const nlohmann::json& value) {
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

}  // namespace

std::shared_ptr<OrderBatch> OrderBatch::fromReply(std::string_view text, Reading reading) {
    const bool rows = reading == Reading::listRows;
    std::vector<std::string> keys = {"order_id", "pickup_time", "dropoff_time",
                                     "/order_status/name"};
    if (rows)
        keys.insert(keys.end(),
                    {"name", "pickup_time_end", "dropoff_time_end", "status", "special_request",
                     "/customer/firstname", "/customer/lastname", "/customer/commercial_account",
                     "/customer/email", "/review/driver_rating"});
    // The provider's lists draw their rows from these members and open an order by its id: they
    // need nothing else of a record, so its text is not kept.
    using Records = engine::json::RecordList::Records;
    auto list = engine::json::RecordList::read(text, "result", std::move(keys),
                                               rows ? Records::dropped : Records::kept);
    // Callers may pass this null straight to failureText, which accepts it.
    if (!list) return nullptr;
    std::shared_ptr<OrderBatch> batch(new OrderBatch());
    // Must be set before buildSearchKeys runs, because name() would otherwise ask for a model,
    // which list rows don't have.
    batch->rows_ = rows;
    batch->list_ = std::move(list);
    batch->status_ = batch->list_->rootMember("status");
    batch->message_ = batch->list_->rootMember("message");
    const engine::json::RecordList& read = *batch->list_;
    batch->records_.reserve(read.size());
    // Positions shift when a record is skipped: if record 1 of 0, 1, 2 has no whole-number id,
    // records_ is {0, 2} and order 1 reads record 2. Repeated ids are kept.
    for (std::size_t r = 0; r < read.size(); ++r)
        if (wholeNumber(read.member(r, kId))) batch->records_.push_back(r);
    // One empty slot per order, filled by model(). For list rows the vector stays empty.
    if (!rows) batch->models_.resize(batch->records_.size());
    if (rows) batch->buildSearchKeys();
    return batch;
}

// Needs records_ filled, and must read the members before dropping them. The order_status name,
// times, name and rating stay because the accessors still read them.
void OrderBatch::buildSearchKeys() {
    searchKeys_.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        const std::optional<std::string> texts[] = {name(i),
                                                    textOf(member(i, kStatus)),
                                                    textOf(member(i, kSpecialRequest)),
                                                    textOf(member(i, kFirstName)),
                                                    textOf(member(i, kLastName)),
                                                    textOf(member(i, kCommercialAccount)),
                                                    textOf(member(i, kEmail))};
        searchKeys_.emplace_back(
            std::initializer_list<const std::optional<std::string>*>{
                &texts[0], &texts[1], &texts[2], &texts[3], &texts[4], &texts[5], &texts[6]},
            id(i), pickup_time(i), dropoff_time(i));
    }
    // What only the search reads is in its keys now.
    for (Key k : {kStatus, kSpecialRequest, kFirstName, kLastName, kCommercialAccount, kEmail})
        list_->dropMember(k);
}

bool OrderBatch::isOk() const {
    return status_.is_string() && status_ == "ok";
}

// A null batch, a non-text message and an empty message all end in the default text.
std::string OrderBatch::failureText(const OrderBatch* batch) {
    if (batch && batch->message_.is_string() && !batch->message_.get<std::string>().empty())
        return batch->message_.get<std::string>();
    return "Unknown error";
}

std::size_t OrderBatch::size() const {
    return records_.size();
}

// Past the end this yields a shared JSON null, so accessors that read members return nothing or 0
// instead of failing. Only the position is checked, not whether the key was read in this mode.
const nlohmann::json& OrderBatch::member(std::size_t i, std::size_t key) const {
    static const nlohmann::json none;
    return i < records_.size() ? list_->member(records_[i], key) : none;
}

std::optional<std::int64_t> OrderBatch::id(std::size_t i) const {
    return wholeNumber(member(i, kId));
}

double OrderBatch::pickup_time(std::size_t i) const {
    return toNumber(member(i, kPickup)).value_or(0);
}

double OrderBatch::dropoff_time(std::size_t i) const {
    return toNumber(member(i, kDropoff)).value_or(0);
}

std::optional<std::string> OrderBatch::order_status_name(std::size_t i) const {
    return textOf(member(i, kOrderStatusName));
}

// With sort keys only, this builds the model on first use, and a position past the end throws
// instead of giving nothing.
std::optional<std::string> OrderBatch::name(std::size_t i) const {
    if (!rows_) return model(i).name();
    return textOf(member(i, kName));
}

std::optional<double> OrderBatch::pickup_time_end(std::size_t i) const {
    if (!rows_) return model(i).pickup_time_end();
    return toNumber(member(i, kPickupEnd));
}

std::optional<double> OrderBatch::dropoff_time_end(std::size_t i) const {
    if (!rows_) return model(i).dropoff_time_end();
    return toNumber(member(i, kDropoffEnd));
}

// Empty both when the order has no status name and when the name is outside the vocabulary.
std::optional<int> OrderBatch::status_num(std::size_t i) const {
    const auto name = order_status_name(i);
    return name ? OrderModel::statusNumber(*name) : std::nullopt;
}

double OrderBatch::relevant_time(std::size_t i) const {
    return relevantTime(pickup_time(i), dropoff_time(i), status_num(i));
}

std::optional<double> OrderBatch::rating(std::size_t i) const {
    if (!rows_) {
        const ReviewModel* review = model(i).review();
        return review ? review->driver_rating() : std::nullopt;
    }
    // Unlike the times, a rating row must hold a JSON number: 4 gives 4.0, while the text "4"
    // gives nothing.
    const nlohmann::json& rating = member(i, kRating);
    if (!rating.is_number()) return std::nullopt;
    return rating.get<double>();
}

bool OrderBatch::matches(std::size_t i, const OrderSearchQuery& query) const {
    // The size test comes first because model() throws past the end. Searching in this mode builds
    // the model of each order tested.
    if (!rows_) return i < size() && model(i).onSearch(query);
    return i < searchKeys_.size() && searchKeys_[i].matches(query);
}

const OrderModel& OrderBatch::model(std::size_t i) const {
    if (rows_) throw engine::UsageError("OrderBatch: list rows keep no records to build models of");
    // at() also guards the unchecked records_[i] below, since both vectors have the same length.
    // Although const, this call writes the cache, so concurrent first calls need outside locking.
    std::unique_ptr<OrderModel>& slot = models_.at(i);
    if (!slot) slot = std::make_unique<OrderModel>(list_->record(records_[i]));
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
    // Requires the batch to be owned by a shared_ptr, which fromReply ensures. Each handle then
    // keeps the whole batch alive.
    auto self = shared_from_this();
    for (std::size_t i = 0; i < size(); ++i) out.emplace_back(self, i);
    return out;
}
