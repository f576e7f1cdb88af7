/*
 * Compares a server read-back with a queued change to decide whether an earlier attempt already
 * took effect. A caller picks the record to fetch with readBackOf and passes its result to landed,
 * which dispatches on the change's kind. The helpers above them turn missing or malformed members
 * into empty optionals, empty lists or null pointers, so a comparison needs no checks of its own.
 * Photos go through landedImage, which also names the image that was matched.
 */
#include "modules/outbox/ReadBack.h"

#include <cmath>
#include <map>
#include <set>

#include "core/NumberText.h"
#include "models/Model.h"
#include "models/OrderModel.h"

namespace outbox {

namespace {

using nlohmann::json;

std::optional<double> numberAt(const json& record, const char* key) {
    const json* v = member(record, key);
    return v ? toNumber(*v) : std::nullopt;
}

// An absent value equals nothing, not even another absent one. The tolerance absorbs
// floating-point rounding: 0.1 + 0.2 still matches 0.3.
bool same(std::optional<double> a, std::optional<double> b) {
    return a && b && std::fabs(*a - *b) < 1e-9;
}

// Returns a reference, so the empty fallback is static and outlives the call.
const json& listAt(const json& record, const char* key) {
    static const json none = json::array();
    const json* v = member(record, key);
    return v && v->is_array() ? *v : none;
}

// With madeAt 10000 the limit is 9400: a time of 9400 counts, 9399 does not, and a missing time
// never does.
bool since(const Change& change, std::optional<double> time) {
    return time && *time >= change.madeAt - kClockSlackSeconds;
}

std::set<std::int64_t> idsIn(const json& list) {
    std::set<std::int64_t> out;
    if (!list.is_array()) return out;
    for (const json& v : list)
        if (auto n = toNumber(v)) out.insert(static_cast<std::int64_t>(*n));
    return out;
}

// The pointer leads into order, so it is good only while that record lives unchanged.
const json* itemOf(const json& order, const char* key, double id) {
    for (const json& item : listAt(order, "orderitems"))
        if (same(numberAt(item, key), id)) return &item;
    return nullptr;
}

bool statusAtLeast(const json& order, int number) {
    const std::optional<int> now = OrderModel(order).get_status_num();
    return now && *now >= number;
}

bool noteLanded(const Change& c, const json& notes) {
    const std::string text = c.fields.value("note", std::string());
    if (!notes.is_array()) return false;
    for (const json& n : notes) {
        const json* t = member(n, "note");
        if (t && t->is_string() && *t == text && since(c, numberAt(n, "creation_time")))
            return true;
    }
    return false;
}

// Adding {100, 200} and deleting {200, 300} wants 100 held and 300 gone, and skips 200. Moments
// the change does not name are ignored, and a change naming none counts as landed.
bool timesLanded(const Change& c, const json& result) {
    std::set<std::int64_t> held;
    for (const json& m : listAt(result, "simple_times"))
        if (auto n = toNumber(m)) held.insert(static_cast<std::int64_t>(*n));
    // The save's last word on each moment: deletes are applied after adds, as a toggle on,
    // off reads; a moment in both lists stands as its later toggle left it, which the lists
    // no longer tell, so both outcomes count.
    std::map<std::int64_t, int> wanted;  // 1 held, 0 not, 2 either
    for (std::int64_t m : idsIn(c.fields.value("add_times", json::array()))) wanted[m] = 1;
    // Must follow the adds, since an entry already present marks a moment in both lists. The count
    // is taken before wanted[m] inserts its key, because C++17 evaluates the right side of an
    // assignment first.
    for (std::int64_t m : idsIn(c.fields.value("delete_times", json::array())))
        wanted[m] = wanted.count(m) ? 2 : 0;
    for (const auto& [moment, state] : wanted) {
        if (state == 2) continue;
        if ((held.count(moment) != 0) != (state == 1)) return false;
    }
    return true;
}

}  // namespace

ReadBack readBackOf(Kind kind) {
    switch (kind) {
        case Kind::Note:
            return ReadBack::Notes;
        case Kind::Availability:
            return ReadBack::Times;
        default:
            return ReadBack::Order;
    }
}

std::optional<std::int64_t> landedImage(const Change& c, const json& order) {
    const std::set<std::int64_t> known = idsIn(c.fields.value("images_before", json::array()));
    // With 5 and 6 known before, a list of 5, 6, 9 yields 9 if its upload time passes. An image
    // without an id is skipped.
    for (const json& image : listAt(order, "images")) {
        const std::optional<double> id = numberAt(image, "id");
        if (!id || known.count(static_cast<std::int64_t>(*id))) continue;
        if (since(c, numberAt(image, "uploaded"))) return static_cast<std::int64_t>(*id);
    }
    return std::nullopt;
}

bool landed(const Change& c, const json& result) {
    const json& f = c.fields;
    switch (c.kind) {
        case Kind::Status:
            return statusAtLeast(result, f.value("number", 0));
        case Kind::Finalize:
            return statusAtLeast(result, OrderModel::max_status_num);
        case Kind::Note:
            return noteLanded(c, result);
        case Kind::Photo:
            return landedImage(c, result).has_value();
        case Kind::ItemChange: {
            const json* item = itemOf(result, "id", f.value("orderitem_id", 0.0));
            if (!item) return false;
            // Quantity decides when both fields are present; price is then not looked at.
            if (f.contains("quantity"))
                return same(numberAt(*item, "quantity"), toNumber(f["quantity"]));
            return same(numberAt(*item, "price"), toNumber(f.value("price", json())));
        }
        case Kind::ItemAdd:
            return itemOf(result, "service_id", f.value("service_id", 0.0)) != nullptr;
        case Kind::ItemRemove:
            // A record with no orderitems member would also have no matching item, so the member
            // must be there before absence counts as removal.
            return member(result, "orderitems") &&
                   !itemOf(result, "id", f.value("orderitem_id", 0.0));
        case Kind::RushWaiver:
            return same(numberAt(result, "force_rush_status"), 2);
        case Kind::Time: {
            // The first key the change holds settles the answer; dropoff_time is compared only
            // when there is no pickup_time.
            for (const char* key : {"pickup_time", "dropoff_time"})
                if (f.contains(key)) return same(numberAt(result, key), toNumber(f[key]));
            return false;
        }
        case Kind::Availability:
            return timesLanded(c, result);
    }
    return false;
}

}  // namespace outbox
