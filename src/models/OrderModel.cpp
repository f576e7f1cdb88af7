/*
 * Holds one order: plain fields stay in JSON slots, while items, customer, promo and review are
 * moved out of their slots into models of their own. The constructor, setField and the two
 * response methods hand the touched slots to afterFill, which rebuilds those models, drops decoded
 * addresses whose field was set, refreshes the id, fills in missing times and remakes the search
 * key. Addresses are decoded on first use and then cached. toRecord puts the nested models back
 * under their keys.
 */
#include "models/OrderModel.h"

#include <array>
#include <utility>

#include "core/Utils.h"

namespace {

struct StatusName {
    const char* name;
    int number;
};

// Names as the server spells them; several spellings share a number.
constexpr std::array<StatusName, 11> kStatusNames = {{
    {"Waiting for pickup", 1},
    {"Waiting for Pickup", 1},
    {"New", 1},
    {"Pickup Complete", 2},
    {"In progress", 3},
    {"In Progress", 3},
    {"Out for delivery", 4},
    {"Pending", 4},
    {"Finalized", 5},
    {"Complete", 6},
    {"Cancelled", 7},
}};

// The name sent to the server when moving an order to status 1..7.
constexpr std::array<const char*, 7> kSentNames = {
    "Waiting for pickup", "Pickup Complete", "In Progress", "Out for delivery",
    "Finalized",          "Complete",        "Cancelled"};

// The fields whose records afterFill moves into models. A name added here also needs a branch
// there and a line in toRecord, or its value is lost when the slot is emptied.
bool isNestedField(std::string_view field) {
    return field == "orderitems" || field == "customer" || field == "promo" || field == "review";
}

}  // namespace

const Model& OrderModel::mapper() {
    static const Model m = makeMapper({{"id", "order_id"},
                                       {"name", "name"},
                                       {"status", "status"},
                                       {"order_status", "order_status"},
                                       {"pickup_time", "pickup_time"},
                                       {"pickup_time_end", "pickup_time_end"},
                                       {"dropoff_time", "dropoff_time"},
                                       {"dropoff_time_end", "dropoff_time_end"},
                                       {"total", "total"},
                                       {"provider_total", "provider_total"},
                                       {"pretax_total", "pretax_total"},
                                       {"prediscount_total", "prediscount_total"},
                                       {"tax_total", "tax_total"},
                                       {"tax_rate", "tax_rate"},
                                       {"tip", "tip"},
                                       {"rush", "rush"},
                                       {"force_rush_status", "force_rush_status"},
                                       {"declined", "declined"},
                                       {"decline_reasons", "decline_reasons"},
                                       {"special_request", "special_request"},
                                       {"review", "review"},
                                       {"provider", "provider"},
                                       {"location", "location"},
                                       {"images", "images"},
                                       {"orderitems", "orderitems"},
                                       {"customer", "customer"},
                                       {"address", "address"},
                                       {"delivery_address", "delivery_address"},
                                       {"promo", "promo"}},
                                      {{"orderitems", factories::listOnly},
                                       {"customer", factories::objectOnly},
                                       {"promo", factories::objectOnly},
                                       {"review", factories::objectOnly}});
    return m;
}

// Matching is exact, including case. A trip through both methods can change the spelling: "New"
// gives 1, and statusName(1) gives "Waiting for pickup".
std::optional<int> OrderModel::statusNumber(std::string_view name) {
    for (const auto& entry : kStatusNames) {
        if (name == entry.name) return entry.number;
    }
    return std::nullopt;
}

std::optional<std::string> OrderModel::statusName(int number) {
    if (number < 1 || number > 7) return std::nullopt;
    return kSentNames[static_cast<size_t>(number - 1)];
}

OrderModel::OrderModel(nlohmann::json record) : ModelObject("OrderModel", mapper()) {
    // afterFill runs even when the record carries no known field, so an empty record still gets
    // both times set to 0 and a search key.
    afterFill(fill(std::move(record)));
}

std::vector<OrderModel> OrderModel::fromList(nlohmann::json list) {
    std::vector<OrderModel> orders;
    if (!list.is_array()) return orders;
    orders.reserve(list.size());
    for (auto& record : list) {
        if (record.is_object()) orders.emplace_back(std::move(record));
    }
    return orders;
}

nlohmann::json OrderModel::toRecord() const {
    nlohmann::json record = ModelObject::toRecord();
    // afterFill left these slots null, so the base record lacks them and they are written here
    // from the models. The items are written even when there are none, as an empty array.
    if (customer_) record["customer"] = customer_->toRecord();
    if (promo_) record["promo"] = promo_->toRecord();
    if (review_) record["review"] = review_->toRecord();
    nlohmann::json items = nlohmann::json::array();
    for (const ServiceModel& item : orderitems_) items.push_back(item.toRecord());
    record["orderitems"] = std::move(items);
    return record;
}

void OrderModel::afterFill(const std::vector<int>& touched) {
    for (const int index : touched) {
        const std::string& field = mapper().fieldName(index);
        // The cached address came from the old value; clearing its decoded mark as well makes the
        // next read decode again.
        if (field == "address") address_ = {};
        if (field == "delivery_address") delivery_address_ = {};
        if (!isNestedField(field)) continue;
        // Each branch below clears the old model before looking at the new value. A value of the
        // wrong kind, already made null by its factory, therefore removes the model:
        // setField("promo", "x") leaves no promo.
        nlohmann::json value = std::move(slots_[static_cast<size_t>(index)]);
        slots_[static_cast<size_t>(index)] = nullptr;
        // The nested records live as models only.
        if (field == "orderitems") {
            orderitems_.clear();
            if (value.is_array()) {
                orderitems_.reserve(value.size());
                for (auto& item : value) {
                    if (item.is_object()) orderitems_.emplace_back(std::move(item));
                }
            }
        } else if (field == "customer") {
            customer_.reset();
            if (value.is_object()) customer_.emplace(std::move(value));
        } else if (field == "promo") {
            promo_.reset();
            if (value.is_object()) promo_.emplace(std::move(value));
        } else if (field == "review") {
            review_.reset();
            if (value.is_object()) review_.emplace(std::move(value));
        }
    }
    id_ = whole("id");
    // A numeric text such as "1700000000" is kept as it is; anything that is not numeric becomes
    // 0. Both time fields are in the map, so slot never returns nullptr here.
    if (!numeric("dropoff_time")) *slot("dropoff_time") = 0;
    if (!numeric("pickup_time")) *slot("pickup_time") = 0;
    // Last, since the key takes the id, times and customer texts settled above.
    rebuildSearchCache();
}

void OrderModel::rebuildSearchCache() {
    // The key's constructor takes pointers, so the texts must stay alive until it returns. Without
    // a customer, the last four are empty. Keep the order in step with
    // OrderBatch::buildSearchKeys.
    const std::optional<std::string> texts[] = {
        name(),
        status(),
        special_request(),
        customer_ ? customer_->firstname() : std::nullopt,
        customer_ ? customer_->lastname() : std::nullopt,
        customer_ ? customer_->commercial_account() : std::nullopt,
        customer_ ? customer_->email() : std::nullopt};
    searchKey_ = OrderSearchKey(
        {&texts[0], &texts[1], &texts[2], &texts[3], &texts[4], &texts[5], &texts[6]}, id_,
        pickup_time(), dropoff_time());
}

void OrderModel::setField(const std::string& field, nlohmann::json value) {
    const int index = mapper().fieldIndex(field);
    if (index < 0) return;
    mapper().assign_slot(slots_, index, std::move(value));
    afterFill({index});
}

void OrderModel::reload_from_response(const nlohmann::json& record) {
    // Keys that the record lacks or holds as null leave their fields as they were, so a partial
    // record changes only what it carries.
    afterFill(fill(record));
}

// The result is read as one answer per sent key. A key answered with nothing, null or false keeps
// its old value; any other answer stores the value that was sent, not the answer. For example,
// sent {"tip": 5, "name": "A"} with result {"tip": true, "name": false} sets tip to 5 and leaves
// name alone.
void OrderModel::update_from_response(const nlohmann::json& sent, const nlohmann::json& result) {
    if (!sent.is_object() || !result.is_object()) return;
    std::vector<int> touched;
    for (auto it = sent.begin(); it != sent.end(); ++it) {
        const nlohmann::json* answer = member(result, it.key());
        if (!answer || (answer->is_boolean() && !answer->get<bool>())) continue;
        const std::string* field = mapper().fieldOf(it.key());
        if (!field) continue;
        const int index = mapper().fieldIndex(*field);
        mapper().assign_slot(slots_, index, it.value());
        touched.push_back(index);
    }
    // One call for all touched fields, so the search key is rebuilt once.
    if (!touched.empty()) afterFill(touched);
}

const AddressModel* OrderModel::decoded(LazyAddress& slot, const char* field) const {
    if (!slot.decoded) {
        // Set before trying, so a value that can't be decoded isn't tried again on each read. The
        // returned pointer leads into the cache and is valid only until afterFill clears it.
        slot.decoded = true;
        if (const nlohmann::json* raw = value(field)) {
            if (auto record = decodeAddressRecord(*raw)) slot.model.emplace(std::move(*record));
        }
    }
    return slot.model ? &*slot.model : nullptr;
}

std::optional<std::string> OrderModel::order_status_name() const {
    const nlohmann::json* name = member(order_status(), "name");
    if (!name || !name->is_string()) return std::nullopt;
    return name->get<std::string>();
}

bool OrderModel::allow_cancelation() const {
    const nlohmann::json* allow = member(order_status(), "allow_cancelation");
    return allow && allow->is_boolean() && allow->get<bool>();
}

std::vector<std::string> OrderModel::decline_reasons() const {
    std::vector<std::string> out;
    for (const auto& reason : list("decline_reasons")) {
        if (reason.is_string()) out.push_back(reason.get<std::string>());
    }
    return out;
}

std::optional<std::int64_t> OrderModel::provider_id() const {
    const nlohmann::json* id = member(provider(), "id");
    return id ? wholeNumber(*id) : std::nullopt;
}

std::optional<std::int64_t> OrderModel::location_id() const {
    const nlohmann::json* id = member(location(), "id");
    return id ? wholeNumber(*id) : std::nullopt;
}

bool OrderModel::is_assigned() const {
    const nlohmann::json* id = member(provider(), "id");
    // An id of 0 means no provider here, while provider_id would still return that 0.
    return id && id->is_number() && id->get<double>() != 0;
}

std::optional<int> OrderModel::get_status_num() const {
    auto name = order_status_name();
    if (!name) return std::nullopt;
    return statusNumber(*name);
}

double relevantTime(double pickup, double dropoff, std::optional<int> statusNumber) {
    // With pickup 100 and drop-off 200, status 1 or none gives 100 and status 2 or higher gives
    // 200. A drop-off of 0 counts as unknown and gives 100.
    if (dropoff == 0) return pickup;
    return statusNumber && *statusNumber > 1 ? dropoff : pickup;
}

double OrderModel::get_relevant_time() const {
    return relevantTime(pickup_time(), dropoff_time(), get_status_num());
}

std::string OrderModel::get_special_reuest() const {
    auto request = special_request();
    return request && !request->empty() ? *request : "None";
}

bool OrderModel::onSearch(std::string_view query) const {
    // A list asks every order with the same text; prepare it once per keystroke.
    static thread_local std::optional<OrderSearchQuery> last;
    // Each thread has its own prepared query, replaced when the text differs, so no lock is
    // needed.
    if (!last || last->text != query) last.emplace(query);
    return onSearch(*last);
}

bool OrderModel::onSearch(const OrderSearchQuery& q) const {
    return searchKey_.matches(q);
}

std::string OrderModel::getCallLink() const {
    // With no customer or no phone the link is just "tel:".
    return "tel:" + (customer_ ? customer_->phone().value_or("") : "");
}

std::string OrderModel::getSMSLink() const {
    return "sms:" + (customer_ ? customer_->phone().value_or("") : "");
}

std::optional<std::string> OrderModel::getAddressString() const {
    const AddressModel* a = address();
    if (!a) return std::nullopt;
    return a->to_string();
}

std::optional<std::string> OrderModel::getAddressLink() const {
    const AddressModel* a = address();
    if (!a) return std::nullopt;
    return a->to_map_string();
}
