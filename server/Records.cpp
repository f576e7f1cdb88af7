/*
 * Turns database rows into the JSON records and wallet sums that the server hands out. A record
 * function takes an id, runs a query, reads the columns by position and builds an object, so a
 * SELECT list and the indexes below it must change together. The exported single-record functions
 * return JSON null for an unknown id, while the list builders return an empty array. orderRecord
 * is the largest: it reads the order row and then attaches customer, items, images, promo and
 * review from further queries. Image and tutorial links are built here too, signed with the secret
 * in the context.
 */
#include "server/Records.h"

#include <chrono>

#include "server/Crypto.h"
#include "server/JsonText.h"
#include "server/OrderStatus.h"

namespace qserver {

using nlohmann::json;

// Whole seconds of the wall clock, which can step backwards when the system time is corrected.
int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {

// Keeps an unset number apart from a real 0: NULL becomes JSON null, 0 stays 0.
json optNumber(const Query& q, int col) {
    return q.isNull(col) ? json() : json(q.f64(col));
}
json optString(const Query& q, int col) {
    return q.isNull(col) ? json() : json(q.text(col));
}

// The fallback replaces only text that does not parse. Valid JSON of another kind passes through
// unchanged, so the text 5 gives the number 5 even when the fallback is an array.
json parseOr(const std::string& text, json fallback) {
    // A database written by an older server may hold text of any depth.
    json value = parseJsonText(text).value;
    return value.is_discarded() ? fallback : value;
}

// An unknown customer gives an empty object rather than null, so the "customer" key of an order
// holds an object either way.
json customerRecord(Db& db, int64_t customerId) {
    Query q = db.query(
        "SELECT id, first_name, last_name, email, phone, commercial_account, "
        "commercial_account_id, site_id, warning_message FROM customers WHERE id = ?",
        customerId);
    if (!q.next()) return json::object();
    json c = {{"id", q.i64(0)},
              {"firstname", q.text(1)},
              {"lastname", q.text(2)},
              {"email", optString(q, 3)},
              {"phone", optString(q, 4)},
              {"commercial_account", q.text(5)},
              {"commercial_account_id", q.i64(6)},
              {"site_id", q.i64(7)}};
    // The key is left out when there is no warning, unlike email and phone, which are sent as
    // null.
    if (!q.isNull(8)) c["commercial_account_warning_message"] = q.text(8);
    return c;
}

// The inner join drops an item whose service row does not exist. Amounts come from the item
// itself, but name, description, unit and flags come from the service as it stands now, so
// renaming a service also changes how older orders read.
json orderItems(Db& db, int64_t orderId) {
    json items = json::array();
    Query q = db.query(
        "SELECT i.id, i.service_id, s.name, s.description, i.price, i.unitprice, s.unit, "
        "i.quantity, i.provider_total, s.partial_unit, s.taxable, s.custom_pricing "
        "FROM orderitems i JOIN services s ON s.id = i.service_id WHERE i.order_id = ? "
        "ORDER BY i.id",
        orderId);
    while (q.next()) {
        json item = {{"id", q.i64(0)},
                     {"service_id", q.i64(1)},
                     {"service_name", q.text(2)},
                     {"service_description", q.text(3)},
                     {"price", q.f64(4)},
                     {"unitprice", q.f64(5)},
                     {"quantity", q.f64(7)},
                     {"provider_total", q.f64(8)},
                     {"service_partial_unit", q.i64(9) != 0},
                     {"taxable", q.i64(10) != 0}};
        // An item priced as one amount has no unit.
        if (!q.isNull(6) && q.i64(11) == 0) item["unit"] = q.text(6);
        items.push_back(std::move(item));
    }
    return items;
}

json orderImages(Db& db, const Context& ctx, int64_t orderId) {
    json images = json::array();
    Query q = db.query(
        "SELECT id, uploaded, content_type FROM images WHERE order_id = ? ORDER BY id", orderId);
    while (q.next()) {
        // The upload time is sent as text, the same form that imageRecord uses.
        images.push_back({{"id", q.i64(0)},
                          {"uploaded", std::to_string(q.i64(1))},
                          {"url", imageUrl(ctx, q.i64(0), q.text(2))}});
    }
    return images;
}

}  // namespace

// Every type other than image/png gets .jpg. The base address must already end in a slash, because
// the path is appended directly: image 12 stored as PNG gives the base, then uploads/files/12/,
// the signature and .png.
std::string imageUrl(const Context& ctx, int64_t imageId, const std::string& contentType) {
    std::string ext = contentType == "image/png" ? ".png" : ".jpg";
    return ctx.baseUrl + "uploads/files/" + std::to_string(imageId) + "/" +
           imageSignature(ctx, imageId) + ext;
}

// The first 24 hex digits of the HMAC, which is 96 bits. The result depends only on the secret and
// the id, so an image keeps its address between calls; changing the secret, the prefix or the
// length changes the address of every image.
std::string imageSignature(const Context& ctx, int64_t imageId) {
    return crypto::hmacSha256Hex(ctx.secret, "image:" + std::to_string(imageId)).substr(0, 24);
}

// The prefix differs from the one for images, so image 7 and assignment 7 get unrelated signatures
// although they share the number and the secret.
std::string assignmentSignature(const Context& ctx, int64_t assignmentId) {
    return crypto::hmacSha256Hex(ctx.secret, "assignment:" + std::to_string(assignmentId))
        .substr(0, 24);
}

// Positions run from 0 (o.id) to 28 (o.created). Add a new column after the last one, since
// inserting it earlier shifts every index behind it. Both joins are inner, so an order without its
// location or site row yields nothing.
const char* const kOrderRowSql =
    "SELECT o.id, o.name, o.status, o.pickup_time, o.pickup_time_end, o.dropoff_time, "
    "o.dropoff_time_end, o.total, o.provider_total, o.pretax_total, o.prediscount_total, "
    "o.tax_total, o.tax_rate, o.tip, o.rush, o.force_rush_status, o.special_request, "
    "o.provider_id, o.location_id, l.name, o.customer_id, o.address, o.delivery_address, "
    "o.promo_id, o.site_id, s.decline_reasons, o.cancel_reason, o.source, o.created "
    "FROM orders o JOIN locations l ON l.id = o.location_id JOIN sites s ON s.id = o.site_id "
    "WHERE o.id = ?";

// The viewer id only decides whose refusal the "declined" flag reports; it does not limit which
// fields are returned.
json orderRecord(Db& db, const Context& ctx, int64_t orderId, int64_t viewerId) {
    Query q = db.query(kOrderRowSql, orderId);
    if (!q.next()) return json();
    const std::string status = q.text(2);
    const int number = statusNumber(status);
    // Keys in this list are present in every order, with null or an empty text for an unset value.
    // The optional keys further down are added only when they have a value, so moving a field
    // between the two groups changes what a reader of the record must test for.
    json order = {
        {"order_id", q.i64(0)},
        {"name", q.text(1)},
        {"status", status},
        {"order_status",
         {{"id", number}, {"name", status}, {"allow_cancelation", cancelAllowed(number)}}},
        {"pickup_time", q.optI64(3) ? json(*q.optI64(3)) : json()},
        {"pickup_time_end", q.optI64(4) ? json(*q.optI64(4)) : json()},
        {"total", q.f64(7)},
        {"provider_total", q.f64(8)},
        {"pretax_total", q.f64(9)},
        {"prediscount_total", q.f64(10)},
        {"tax_total", q.f64(11)},
        {"tax_rate", q.f64(12)},
        {"tip", q.f64(13)},
        // Rush arrives as the text "1"; an order without rush carries false.
        {"rush", q.i64(14) ? json("1") : json(false)},
        {"force_rush_status", q.i64(15)},
        {"special_request", q.isNull(16) ? json("") : json(q.text(16))},
        {"location", {{"id", q.i64(18)}, {"name", q.text(19)}}},
        {"site_id", q.i64(24)},
        {"decline_reasons", parseOr(q.text(25), json::array())},
        {"source", optString(q, 27)},
        {"created", q.i64(28)},
    };
    // From here on a NULL column means that the key is missing, not that it is null.
    if (!q.isNull(5)) order["dropoff_time"] = q.i64(5);
    if (!q.isNull(6)) order["dropoff_time_end"] = q.i64(6);
    if (!q.isNull(21)) order["address"] = q.text(21);
    if (!q.isNull(22)) order["delivery_address"] = q.text(22);
    if (!q.isNull(26)) order["cancel_reason"] = q.text(26);
    const int64_t providerId = q.i64(17);
    const int64_t customerId = q.i64(20);
    const std::optional<int64_t> promoId = q.optI64(23);

    // Provider 0 means that nobody has taken the order. The object is still sent, holding just the
    // id 0, and the names and phone are added only when a matching user exists.
    json provider = {{"id", providerId}};
    if (providerId != 0) {
        Query p =
            db.query("SELECT first_name, last_name, phone FROM users WHERE id = ?", providerId);
        if (p.next()) {
            provider["first_name"] = p.text(0);
            provider["last_name"] = p.text(1);
            provider["phone"] = optString(p, 2);
        }
    }
    order["provider"] = provider;
    order["customer"] = customerRecord(db, customerId);
    order["orderitems"] = orderItems(db, orderId);
    order["images"] = orderImages(db, ctx, orderId);
    // At most one row can match, because order and provider together are the primary key of
    // declines. Only its existence counts; the reason is not read.
    order["declined"] = db.scalar("SELECT 1 FROM declines WHERE order_id = ? AND provider_id = ?",
                                  orderId, viewerId)
                            .has_value();
    // No "promo" key appears when the order has no promo or when the promo row cannot be found.
    if (promoId) {
        Query p =
            db.query("SELECT id, name, amount, message, type FROM promos WHERE id = ?", *promoId);
        if (p.next()) {
            order["promo"] = {{"id", p.i64(0)},
                              {"name", p.text(1)},
                              {"amount", p.f64(2)},
                              {"message", optString(p, 3)},
                              {"type", p.text(4)}};
        }
    }
    {
        // The schema allows one review per order, so reading a single row is enough. Ratings,
        // comment and time may each be null within a review, while an order without a review has
        // no "review" key at all.
        Query r = db.query(
            "SELECT id, company_rating, driver_rating, comment, time FROM reviews "
            "WHERE order_id = ?",
            orderId);
        if (r.next()) {
            order["review"] = {{"review_id", r.i64(0)},
                               {"company_rating", r.optI64(1) ? json(*r.optI64(1)) : json()},
                               {"driver_rating", r.optI64(2) ? json(*r.optI64(2)) : json()},
                               {"comment", optString(r, 3)},
                               {"time", r.optI64(4) ? json(*r.optI64(4)) : json()}};
        }
    }
    return order;
}

// Unset name and address2 become empty text, but unset city, state, zipcode and coordinates become
// null.
json addressRecord(Db& db, int64_t addressId) {
    Query q = db.query(
        "SELECT id, name, address, address2, city, state, zipcode, latitude, longitude, "
        "is_default, user_id FROM addresses WHERE id = ?",
        addressId);
    if (!q.next()) return json();
    return {{"id", q.i64(0)},
            {"name", q.isNull(1) ? json("") : json(q.text(1))},
            {"address", q.text(2)},
            {"address2", q.isNull(3) ? json("") : json(q.text(3))},
            {"city", optString(q, 4)},
            {"state", optString(q, 5)},
            {"zipcode", optString(q, 6)},
            {"latitude", optNumber(q, 7)},
            {"longitude", optNumber(q, 8)},
            {"is_default", q.i64(9) != 0},
            {"user_id", q.i64(10)}};
}

// The location is a LEFT JOIN because a user may have none; with an inner join such users would
// seem not to exist. The site is required.
json userRecord(Db& db, int64_t userId) {
    Query q = db.query(
        "SELECT u.id, u.first_name, u.last_name, u.email, u.phone, u.role, u.site_id, "
        "u.location_id, l.name, u.is_admin, u.service_radius, u.average_rating, u.app_views, "
        "s.language, s.app_views, s.name "
        "FROM users u JOIN sites s ON s.id = u.site_id "
        "LEFT JOIN locations l ON l.id = u.location_id WHERE u.id = ?",
        userId);
    if (!q.next()) return json();
    json user = {{"id", q.i64(0)},
                 {"first_name", q.text(1)},
                 {"last_name", q.text(2)},
                 {"email", q.text(3)},
                 {"phone", optString(q, 4)},
                 {"role", q.text(5)},
                 {"site_id", q.i64(6)},
                 {"site_name", q.text(15)},
                 {"is_admin", q.i64(9) != 0},
                 {"language", parseOr(q.text(13), json::array())}};
    if (!q.isNull(7)) user["location"] = {{"id", q.i64(7)}, {"name", q.text(8)}};
    if (!q.isNull(10)) user["service_radius"] = q.f64(10);
    if (!q.isNull(11)) user["average_rating"] = q.f64(11);
    // The user's own view table overrides the site's.
    json views = parseOr(q.text(14), json::object());
    // The merge works key by key at the top level, with the user's value winning: a site table of
    // {"a":1,"b":2} and a user table of {"b":0} give {"a":1,"b":0}. A user without a table of
    // their own gets the site's unchanged.
    if (!q.isNull(12)) views.update(parseOr(q.text(12), json::object()));
    user["app_views"] = views;
    // Default addresses sort first, then the lowest id. With addresses 4 and 9 where only 9 is the
    // default, 9 is chosen; with no default, 4 is. The key is left out for a user with no address.
    std::optional<int64_t> address = db.scalar(
        "SELECT id FROM addresses WHERE user_id = ? ORDER BY is_default DESC, id LIMIT 1", userId);
    if (address) user["address"] = addressRecord(db, *address);
    return user;
}

// SQLite works out creation_date in UTC, so it can differ from the local day of the author.
// "related" holds the id of the order.
json noteRecord(Db& db, int64_t noteId) {
    Query q = db.query(
        "SELECT id, order_id, note, creation_time, author_id, author_name, type, "
        "system_generated, date(creation_time, 'unixepoch') FROM notes WHERE id = ?",
        noteId);
    if (!q.next()) return json();
    return {{"id", q.i64(0)},
            {"related", q.i64(1)},
            {"note", q.text(2)},
            {"creation_date", q.text(8)},
            // Note times travel as numeric text.
            {"creation_time", std::to_string(q.i64(3))},
            {"author", q.optI64(4) ? json(*q.optI64(4)) : json()},
            {"author_name", q.text(5)},
            {"type", q.text(6)},
            {"system_generated", q.i64(7) != 0}};
}

json transactionRecord(Db& db, int64_t transactionId) {
    Query q = db.query(
        "SELECT id, order_id, provider_id, amount, description, unixtime, is_active, status, "
        "pending_till FROM transactions WHERE id = ?",
        transactionId);
    if (!q.next()) return json();
    json t = {{"id", q.i64(0)},           {"provider_id", q.i64(2)}, {"amount", q.f64(3)},
              {"description", q.text(4)}, {"unixtime", q.i64(5)},    {"is_active", q.i64(6) != 0},
              {"status", q.text(7)},      {"pending_till", q.i64(8)}};
    // Not every transaction belongs to an order; one that does not has no order_id key.
    if (!q.isNull(1)) t["order_id"] = q.i64(1);
    return t;
}

// Adds the order id to what orderImages lists for a picture. The data column is not selected, so
// the picture's bytes are not loaded just to describe it.
json imageRecord(Db& db, const Context& ctx, int64_t imageId) {
    Query q =
        db.query("SELECT id, uploaded, content_type, order_id FROM images WHERE id = ?", imageId);
    if (!q.next()) return json();
    return {{"id", q.i64(0)},
            {"uploaded", std::to_string(q.i64(1))},
            {"url", imageUrl(ctx, q.i64(0), q.text(2))},
            {"order_id", q.i64(3)}};
}

// Keyed by the assignment, not the tutorial: two users given the same tutorial have different ids,
// links and completion states.
json tutorialRecord(Db& db, const Context& ctx, int64_t assignmentId) {
    Query q = db.query(
        "SELECT a.id, t.title, t.description, t.is_active, a.is_required, a.is_complete, "
        "a.completed_on FROM assignments a JOIN tutorials t ON t.id = a.tutorial_id "
        "WHERE a.id = ?",
        assignmentId);
    if (!q.next()) return json();
    return {{"assignment_id", q.i64(0)},
            {"title", q.text(1)},
            {"description", q.text(2)},
            {"link", ctx.baseUrl + "training/page/" + std::to_string(q.i64(0)) + "/" +
                         assignmentSignature(ctx, q.i64(0))},
            {"is_active", q.i64(3) != 0},
            {"is_required", q.i64(4) != 0},
            {"is_complete", q.i64(5) != 0},
            {"completed_on", q.optI64(6) ? json(*q.optI64(6)) : json()}};
}

// These keys are capitalised, unlike those of the other records, and the two Is... flags are sent
// as numbers rather than booleans. The address is stored as JSON text and becomes an empty object
// if it does not parse.
json clientRecord(Db& db, int64_t customerId) {
    Query q = db.query(
        "SELECT c.id, c.first_name, c.last_name, c.location_id, s.name, c.is_recurring, "
        "c.is_suspended, c.phone, c.address, c.email FROM customers c "
        "JOIN sites s ON s.id = c.site_id WHERE c.id = ?",
        customerId);
    if (!q.next()) return json();
    return {{"Id", q.i64(0)},
            {"FirstName", q.text(1)},
            {"LastName", q.text(2)},
            {"Location_Id", q.i64(3)},
            {"SiteName", q.text(4)},
            {"IsRecurring", q.i64(5)},
            {"IsSuspended", q.i64(6)},
            {"Phone", optString(q, 7)},
            {"Address", parseOr(q.text(8), json::object())},
            {"Email", optString(q, 9)}};
}

json serviceRecords(Db& db, int64_t siteId, bool includePrice) {
    json list = json::array();
    Query q = db.query(
        "SELECT id, name, description, custom_pricing, price, rush_price, provider_price, "
        "provider_rush_price, unit, taxable, partial_unit, scope FROM services "
        "WHERE site_id = ? ORDER BY id",
        siteId);
    while (q.next()) {
        json s = {{"id", q.i64(0)},
                  {"name", q.text(1)},
                  {"description", q.text(2)},
                  {"custom_pricing", q.i64(3) != 0},
                  {"unit", optString(q, 8)},
                  {"taxable", q.i64(9) != 0},
                  {"partial_unit", q.i64(10) != 0},
                  {"scope", q.text(11)}};
        // Without includePrice the two customer price keys are missing altogether, so their
        // absence differs from a null, which means that no price is set. Provider prices are sent
        // in both cases.
        if (includePrice) {
            s["price"] = optNumber(q, 4);
            s["rush_price"] = optNumber(q, 5);
        }
        s["provider_price"] = optNumber(q, 6);
        s["provider_rush_price"] = optNumber(q, 7);
        list.push_back(std::move(s));
    }
    return list;
}

// Splits the active transactions at the given moment. A row whose pending_till equals now already
// counts as available: with now at 1000, amounts 50 (till 0), 20 (till 1000) and 30 (till 1500)
// give 70 available and 30 pending. Inactive rows count in neither sum.
Balances walletBalances(Db& db, int64_t providerId, int64_t now) {
    Balances b;
    // A sum over no rows is NULL in SQL, so coalesce turns the balances of a provider without
    // transactions into 0.
    Query q = db.query(
        "SELECT coalesce(sum(CASE WHEN pending_till > ? THEN 0 ELSE amount END), 0), "
        "coalesce(sum(CASE WHEN pending_till > ? THEN amount ELSE 0 END), 0) "
        "FROM transactions WHERE provider_id = ? AND is_active = 1",
        now, now, providerId);
    if (q.next()) {
        // Rounded once, after summing, so that rounding errors of single amounts do not add up.
        b.available = roundMoney(q.f64(0));
        b.pending = roundMoney(q.f64(1));
    }
    return b;
}

}  // namespace qserver
