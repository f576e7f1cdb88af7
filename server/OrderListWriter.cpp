/*
 * Turns order ids into JSON text, writing each field as soon as its row has been read. The
 * constructor loads the orders the viewer has declined, and each record then looks itself up in
 * that set. Around the main row, further queries bring in items, images, promo and review, while
 * customers, providers and decline reasons are kept as finished text and reused by later records.
 * An instance therefore shows that data as it was at first use and suits one list, not a long
 * life. A new key must go in at its place in byte order.
 */
#include "server/OrderListWriter.h"

#include "server/JsonText.h"
#include "server/OrderStatus.h"
#include "server/Records.h"

namespace qserver {

namespace {

// Every member in the order nlohmann's objects keep their keys: ascending bytes.

void optText(JsonWriter& w, const Query& q, int col) {
    // The caller has already written the key, so a value must follow: a NULL column becomes a JSON
    // null, not a missing key.
    if (q.isNull(col)) {
        w.null();
    } else {
        w.value(q.textView(col));
    }
}

// The same rule for whole numbers. A pickup time that is not set is shown as null this way, while
// an unset dropoff time is left out by its own check in write.
void optWhole(JsonWriter& w, const Query& q, int col) {
    if (q.isNull(col)) {
        w.null();
    } else {
        w.value(q.i64(col));
    }
}

}  // namespace

OrderListWriter::OrderListWriter(Db& db, const Context& ctx, int64_t viewerId)
    : db_(db), ctx_(ctx), viewerId_(viewerId) {
    // One query serves the whole list. A decline stored after this point does not show in records
    // written by this object.
    Query q = db_.query("SELECT order_id FROM declines WHERE provider_id = ?", viewerId_);
    while (q.next()) declined_.insert(q.i64(0));
}

void OrderListWriter::writeAll(JsonWriter& w, const std::vector<int64_t>& orderIds) {
    // Room for records a little longer than most (1.3 KB) at once: growing the text step by
    // step would copy it over and over. Room never written costs no memory.
    w.text().reserve(w.text().size() + orderIds.size() * 1536);
    w.beginArray();
    // An unknown id still takes its place, as a null, so the array has one element for each id
    // given.
    for (int64_t id : orderIds) write(w, id);
    w.endArray();
}

// The column numbers below are positions in the select list of kOrderRowSql. Moving a column there
// means changing the numbers here.
void OrderListWriter::write(JsonWriter& w, int64_t orderId) {
    Query q = db_.query(kOrderRowSql, orderId);
    if (!q.next()) {
        w.null();
        return;
    }
    const std::string status = q.text(2);
    const int number = statusNumber(status);
    w.beginObject();
    // Columns tested like this leave their key out when NULL. Others, such as source, keep the key
    // with null; a client can tell the two apart.
    if (!q.isNull(21)) w.field("address", q.textView(21));
    if (!q.isNull(26)) w.field("cancel_reason", q.textView(26));
    w.field("created", q.i64(28));
    // The shared text goes in unchanged, so it must be one complete JSON value.
    w.key("customer").raw(shared(customers_, q.i64(20), &OrderListWriter::writeCustomer));
    w.key("decline_reasons").raw(declineReasons(q.textView(25)));
    w.field("declined", declined_.contains(orderId));
    if (!q.isNull(22)) w.field("delivery_address", q.textView(22));
    if (!q.isNull(5)) w.field("dropoff_time", q.i64(5));
    if (!q.isNull(6)) w.field("dropoff_time_end", q.i64(6));
    w.field("force_rush_status", q.i64(15));
    w.key("images");
    writeImages(w, orderId);
    w.key("location").beginObject().field("id", q.i64(18)).field("name", q.textView(19));
    w.endObject();
    w.field("name", q.textView(1));
    w.field("order_id", q.i64(0));
    w.key("order_status").beginObject();
    // The id is 0 when the stored name is outside the vocabulary, and cancelling is then not
    // allowed. The name is written as stored, not in its canonical spelling.
    w.field("allow_cancelation", cancelAllowed(number)).field("id", number).field("name", status);
    w.endObject();
    w.key("orderitems");
    writeItems(w, orderId);
    w.key("pickup_time");
    optWhole(w, q, 3);
    w.key("pickup_time_end");
    optWhole(w, q, 4);
    w.field("prediscount_total", q.f64(10));
    w.field("pretax_total", q.f64(9));
    // writePromo and writeReview write their own key, because they may find no row; a key written
    // here would then be left without a value.
    if (!q.isNull(23)) writePromo(w, q.i64(23));
    w.key("provider").raw(shared(providers_, q.i64(17), &OrderListWriter::writeProvider));
    w.field("provider_total", q.f64(8));
    writeReview(w, orderId);
    // Rush arrives as the text "1"; an order without rush carries false.
    if (q.i64(14)) {
        w.field("rush", "1");
    } else {
        w.field("rush", false);
    }
    w.field("site_id", q.i64(24));
    w.key("source");
    optText(w, q, 27);
    // Unlike source, a missing request is an empty string and not null.
    w.field("special_request", q.isNull(16) ? std::string_view() : q.textView(16));
    w.field("status", status);
    w.field("tax_rate", q.f64(12));
    w.field("tax_total", q.f64(11));
    w.field("tip", q.f64(13));
    w.field("total", q.f64(7));
    w.endObject();
}

// The key is the stored text itself, so sites with equal reasons share one entry. The map's
// std::less<> lets the search use the view without building a string.
const std::string& OrderListWriter::declineReasons(std::string_view stored) {
    auto it = declineReasons_.find(stored);
    if (it == declineReasons_.end()) {
        // A database written by an older server may hold text of any depth.
        nlohmann::json value = parseJsonText(stored).value;
        // Text that yields no JSON value counts as an empty list, so one bad row does not spoil
        // the whole answer.
        if (value.is_discarded()) value = nlohmann::json::array();
        it = declineReasons_
                 .emplace(std::string(stored),
                          value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
                 .first;
    }
    // Map entries do not move when others are added, so the reference stays good for as long as
    // the writer lives.
    return it->second;
}

const std::string& OrderListWriter::shared(SharedTexts& texts, int64_t id,
                                           void (OrderListWriter::*writeOne)(JsonWriter&,
                                                                             int64_t)) {
    // try_emplace adds an empty text only for a new id, and the record is then written into it in
    // place. Fifty orders of one customer run writeCustomer once.
    auto [it, added] = texts.try_emplace(id);
    if (added) {
        JsonWriter w(it->second);
        (this->*writeOne)(w, id);
    }
    return it->second;
}

void OrderListWriter::writeCustomer(JsonWriter& w, int64_t customerId) {
    Query q = db_.query(
        "SELECT id, first_name, last_name, email, phone, commercial_account, "
        "commercial_account_id, site_id, warning_message FROM customers WHERE id = ?",
        customerId);
    w.beginObject();
    // An unknown customer gives an empty object, because the braces are written either way.
    if (q.next()) {
        w.field("commercial_account", q.textView(5));
        w.field("commercial_account_id", q.i64(6));
        if (!q.isNull(8)) w.field("commercial_account_warning_message", q.textView(8));
        w.key("email");
        optText(w, q, 3);
        w.field("firstname", q.textView(1));
        w.field("id", q.i64(0));
        w.field("lastname", q.textView(2));
        w.key("phone");
        optText(w, q, 4);
        w.field("site_id", q.i64(7));
    }
    w.endObject();
}

// The inner join leaves out an item whose service has no row in the catalogue. An order without
// items gets an empty array.
void OrderListWriter::writeItems(JsonWriter& w, int64_t orderId) {
    Query q = db_.query(
        "SELECT i.id, i.service_id, s.name, s.description, i.price, i.unitprice, s.unit, "
        "i.quantity, i.provider_total, s.partial_unit, s.taxable, s.custom_pricing "
        "FROM orderitems i JOIN services s ON s.id = i.service_id WHERE i.order_id = ? "
        "ORDER BY i.id",
        orderId);
    w.beginArray();
    while (q.next()) {
        w.beginObject();
        w.field("id", q.i64(0));
        w.field("price", q.f64(4));
        w.field("provider_total", q.f64(8));
        w.field("quantity", q.f64(7));
        w.field("service_description", q.textView(3));
        w.field("service_id", q.i64(1));
        w.field("service_name", q.textView(2));
        w.field("service_partial_unit", q.i64(9) != 0);
        w.field("taxable", q.i64(10) != 0);
        // An item priced as one amount has no unit.
        if (!q.isNull(6) && q.i64(11) == 0) w.field("unit", q.textView(6));
        w.field("unitprice", q.f64(5));
        w.endObject();
    }
    w.endArray();
}

void OrderListWriter::writeImages(JsonWriter& w, int64_t orderId) {
    Query q = db_.query(
        "SELECT id, uploaded, content_type FROM images WHERE order_id = ? ORDER BY id", orderId);
    w.beginArray();
    while (q.next()) {
        w.beginObject();
        w.field("id", q.i64(0));
        // The upload time is sent as text: 1700000000 becomes "1700000000".
        w.field("uploaded", std::to_string(q.i64(1)));
        w.field("url", imageUrl(ctx_, q.i64(0), q.text(2)));
        w.endObject();
    }
    w.endArray();
}

void OrderListWriter::writeProvider(JsonWriter& w, int64_t providerId) {
    w.beginObject();
    // Provider 0 means that nobody has taken the order. The record is then just {"id":0}, without
    // a query.
    if (providerId == 0) {
        w.field("id", providerId).endObject();
        return;
    }
    Query p = db_.query("SELECT first_name, last_name, phone FROM users WHERE id = ?", providerId);
    if (p.next()) {
        w.field("first_name", p.textView(0));
        w.field("id", providerId);
        w.field("last_name", p.textView(1));
        w.key("phone");
        optText(w, p, 2);
    } else {
        // A provider without a user row keeps the id, so the order still shows as taken.
        w.field("id", providerId);
    }
    w.endObject();
}

void OrderListWriter::writePromo(JsonWriter& w, int64_t promoId) {
    Query p = db_.query("SELECT id, name, amount, message, type FROM promos WHERE id = ?", promoId);
    // Leaving before the key is written keeps the surrounding object well formed.
    if (!p.next()) return;
    w.key("promo").beginObject();
    w.field("amount", p.f64(2));
    w.field("id", p.i64(0));
    w.key("message");
    optText(w, p, 3);
    w.field("name", p.textView(1));
    w.field("type", p.textView(4));
    w.endObject();
}

void OrderListWriter::writeReview(JsonWriter& w, int64_t orderId) {
    Query r = db_.query(
        "SELECT id, company_rating, driver_rating, comment, time FROM reviews WHERE order_id = ?",
        orderId);
    // Only the first row found is used; an order without a review has no review key at all.
    if (!r.next()) return;
    w.key("review").beginObject();
    w.key("comment");
    optText(w, r, 3);
    w.key("company_rating");
    optWhole(w, r, 1);
    w.key("driver_rating");
    optWhole(w, r, 2);
    w.field("review_id", r.i64(0));
    w.key("time");
    optWhole(w, r, 4);
    w.endObject();
}

}  // namespace qserver
