// Endpoints that read orders and move them through their life.
#include <nlohmann/json.hpp>

#include "server/Api.h"
#include "server/JsonText.h"
#include "server/OrderListWriter.h"
#include "server/OrderStatus.h"
#include "server/Pricing.h"
#include "server/Records.h"
#include "server/Rights.h"

namespace qserver {

using nlohmann::json;

namespace {

// Orders on one page of allOrders; the offset is counted in the same unit.
constexpr int kPageSize = 20;
// 259,200 seconds: the pay for a finalized order gets a pending_till three days ahead.
constexpr int64_t kPayPendingSeconds = 3 * 24 * 3600;

// The ids first: the statement that found them is done before the records' own queries run.
void writeOrderList(Call& call, JsonWriter& w, Query& ids) {
    std::vector<int64_t> list;
    while (ids.next()) list.push_back(ids.i64(0));
    // The writer lives for this one list, so its stored customers and providers are read afresh on
    // the next call. The caller's id decides the declined flags.
    OrderListWriter(call.db(), call.ctx, call.caller().id).writeAll(w, list);
}

// Reads the order back from the database, so an endpoint that calls this after its updates answers
// with what is stored now. Call it last.
json freshOrder(Call& call, int64_t orderId) {
    return orderRecord(call.db(), call.ctx, orderId, call.caller().id);
}

// Leaves a trace of a status change in the order's notes. The type 'Provider' keeps the note
// visible when orderNotes is asked for provider notes only; author_id is NULL because no user
// wrote it.
void systemNote(Call& call, int64_t orderId, const std::string& text) {
    call.db().run(
        "INSERT INTO notes (order_id, author_id, author_name, note, creation_time, type, "
        "system_generated) VALUES (?, NULL, 'System', ?, ?, 'Provider', 1)",
        orderId, text, nowSeconds());
}

// Another provider's order at the caller's own location: only enough for the app to say that
// it has been taken (a link or a notification can still point at it).
json takenOrderStub(const OrderRow& row) {
    // The customer, the address and the amounts stay out. Cancelling is reported as not allowed
    // whatever the status, since the order belongs to someone else.
    return {{"order_id", row.id},
            {"status", row.status},
            {"order_status", {{"name", row.status}, {"allow_cancelation", false}}},
            {"provider", {{"id", row.providerId}}},
            {"location", {{"id", row.locationId}}}};
}

json viewOrder(Call& call) {
    OrderRow row = loadOrderRow(call.db(), call.id("order_id"));
    const User& me = call.caller();
    if (!canRead(me, row)) {
        // The stub is tried only after canRead has refused. The -1 stands for a caller without a
        // location, so that such a caller is not matched with the order's location.
        if (me.isProvider() && row.providerId != 0 && row.locationId == me.locationId.value_or(-1))
            return takenOrderStub(row);
        throw ApiFailure("You do not have access to this order.");
    }
    return freshOrder(call, row.id);
}

void ordersByProvider(Call& call, JsonWriter& w) {
    int64_t providerId = call.id("provider_id");
    requireSelf(call, providerId, "list your own orders");
    Query q =
        call.db().query("SELECT id FROM orders WHERE provider_id = ? ORDER BY id DESC", providerId);
    writeOrderList(call, w, q);
}

void ordersByCustomer(Call& call, JsonWriter& w) {
    int64_t customerId = call.id("customer_id");
    // Checked first so that an unknown customer gives an error, while a known one without orders
    // gives an empty list.
    if (!call.db().scalar("SELECT 1 FROM customers WHERE id = ?", customerId)) {
        throw ApiFailure("Customer #" + std::to_string(customerId) + " was not found.");
    }
    std::vector<int64_t> ids;
    {
        // The block ends this statement before loadOrderRow runs a query for each id below.
        Query q = call.db().query("SELECT id FROM orders WHERE customer_id = ? ORDER BY id DESC",
                                  customerId);
        while (q.next()) ids.push_back(q.i64(0));
    }
    // Orders the caller may not read are dropped without an error. The rest keep their order,
    // newest first.
    std::erase_if(ids,
                  [&](int64_t id) { return !canRead(call.caller(), loadOrderRow(call.db(), id)); });
    OrderListWriter(call.db(), call.ctx, call.caller().id).writeAll(w, ids);
}

// Lists orders of one location that have no provider (provider_id 0) and are still at the start of
// their life. The sort key scrambles them in a repeatable way: ids 1, 2 and 3 give 41, 82 and 22,
// so they come out as 3, 1, 2.
void unassignedOrders(Call& call, JsonWriter& w) {
    int64_t locationId = call.id("location_id");
    const User& me = call.caller();
    requireProvider(call);
    // The caller's location may be unset; an unset one equals no id, so that caller is refused
    // too.
    if (me.locationId != locationId) {
        throw ApiFailure("You may only list the new orders of your own location.");
    }
    // No promise about the order: the app sorts them itself.
    Query q = call.db().query(
        "SELECT id FROM orders WHERE location_id = ? AND provider_id = 0 "
        "AND status IN ('New', 'Waiting for pickup', 'Waiting for Pickup') "
        "ORDER BY (id * 7919) % 101",
        locationId);
    writeOrderList(call, w, q);
}

void allOrders(Call& call, JsonWriter& w) {
    int64_t siteId = call.id("site_id");
    // Pages count from 0, and a call without a page gets the first. The upper limit also bounds
    // the offset computed below.
    int64_t page = call.optWhole("page", 0, kMaxPage).value_or(0);
    const User& me = call.caller();
    if (me.siteId != siteId) throw ApiFailure("You may only list the orders of your own site.");
    if (!viewAllowed(me, "All_Orders_ui")) {
        throw ApiFailure("You are not allowed to list all orders of the site.");
    }
    // Page 2 skips 40 orders and returns the 41st to the 60th. A page past the end is an empty
    // list. Since the newest come first, an order created between two calls shifts the later pages
    // by one.
    Query q =
        call.db().query("SELECT id FROM orders WHERE site_id = ? ORDER BY id DESC LIMIT ? OFFSET ?",
                        siteId, kPageSize, page * kPageSize);
    writeOrderList(call, w, q);
}

// The office puts an order on hold (source "Office hold") while it settles a dispute; its
// status stays until the office lifts the hold.
void refuseWhileOnHold(Call& call, int64_t orderId) {
    Query q = call.db().query("SELECT source FROM orders WHERE id = ?", orderId);
    // Only the exact text of kOfficeHold counts as a hold. An order with no source passes.
    if (q.next() && !q.isNull(0) && q.text(0) == kOfficeHold) {
        throw ApiFailure(
            "This order is on hold by the office. Please call the office before moving it on.");
    }
}

// Status, times and address are each optional and are written one after the other, with checks in
// between: the address is checked after the status and times have been stored. These statements
// belong in one transaction, and the route is registered with Tx::Write.
json updateOrder(Call& call) {
    OrderRow row = openOrderHeldByCaller(call, call.id("order_id"));
    bool changed = false;
    if (std::optional<std::string> status = call.optText("status")) {
        // The hold stops only a change of status. Times and address can still be changed
        // meanwhile.
        refuseWhileOnHold(call, row.id);
        int to = statusNumber(*status);
        // Must come before the comparison with the current status: 0 is lower than the real
        // numbers and would be reported as a move backwards.
        if (to == 0) throw ApiFailure("Unknown status \"" + *status + "\".");
        // Numbers 5 to 7 are the closed states. finalizeOrder and cancelOrder have checks, and in
        // one case a pay entry, that a plain status update would skip.
        if (to >= 5) throw ApiFailure("Use finalize or cancel to close an order.");
        // Steps may be skipped: from 2 an order can go to 3 or straight to 4, but not back to 1.
        if (to < row.statusNum) throw ApiFailure("An order's status only moves forward.");
        // The order already there: a step sent again after its answer was lost (a timeout) is
        // answered as done, so the app's retry succeeds instead of being refused.
        if (to > row.statusNum) {
            call.db().run("UPDATE orders SET status = ? WHERE id = ?", *status, row.id);
            systemNote(call, row.id, "Status changed to " + *status + ".");
        }
        // Set even when the order was already there, or a repeated step would end in "Nothing to
        // update." below.
        changed = true;
    }
    for (const char* key : {"pickup_time", "dropoff_time"}) {
        std::optional<int64_t> when = call.optTime(key);
        if (!when) continue;
        // The window keeps its length.
        if (std::string(key) == "pickup_time") {
            // SQL reads the old row on the right-hand sides, so the length comes from the old
            // times although both columns change at once. A window from 10000 to 17200 moved to
            // 20000 ends at 27200. If either old time is NULL, the window becomes one hour.
            call.db().run(
                "UPDATE orders SET pickup_time_end = ? + coalesce(pickup_time_end - pickup_time, "
                "3600), pickup_time = ? WHERE id = ?",
                *when, *when, row.id);
        } else {
            // The same for the delivery. An order that had no delivery time yet gets a window of
            // one hour.
            call.db().run(
                "UPDATE orders SET dropoff_time_end = ? + coalesce(dropoff_time_end - "
                "dropoff_time, 3600), dropoff_time = ? WHERE id = ?",
                *when, *when, row.id);
        }
        changed = true;
    }
    // Checked after both updates and on the stored values, so a new pickup is also compared with a
    // delivery time set earlier. Equal times pass, and so does an order that lacks one of the two.
    if (call.has("pickup_time") || call.has("dropoff_time")) {
        Query q =
            call.db().query("SELECT pickup_time, dropoff_time FROM orders WHERE id = ?", row.id);
        if (q.next() && !q.isNull(0) && !q.isNull(1) && q.i64(1) < q.i64(0)) {
            throw ApiFailure("The delivery must come after the pickup.");
        }
    }
    if (std::optional<json> address = call.optJson("address")) {
        if (!address->is_object()) throw ApiFailure("Field address must be an address record.");
        // The column holds JSON text, so the parsed record is turned back into text.
        call.db().run("UPDATE orders SET address = ? WHERE id = ?", address->dump(), row.id);
        changed = true;
    }
    if (!changed) throw ApiFailure("Nothing to update.");
    return freshOrder(call, row.id);
}

// The office hands out the orders a provider creates for a commercial account (a hotel, an
// office): the provider who created one may not take it themselves; an admin may.
void refuseOfficeAssignment(Call& call, const OrderRow& row) {
    // Orders without a recorded creator, and callers who are admins, pass without a look at the
    // customer.
    if (!row.createdBy || call.caller().isAdmin) return;
    // Account 1 is the one that does not count as commercial. A customer whose account is NULL
    // does not match either, since a comparison with NULL is not true in SQL.
    const bool commercial =
        call.db()
            .scalar("SELECT 1 FROM customers WHERE id = ? AND commercial_account_id != 1",
                    row.customerId)
            .has_value();
    if (commercial) {
        throw ApiFailure(
            "Orders for commercial accounts are assigned by the office. Please call the office "
            "to take this order.");
    }
}

json assignProvider(Call& call) {
    int64_t orderId = call.id("order_id");
    int64_t providerId = call.id("provider_id");
    requireSelf(call, providerId, "accept orders for yourself");
    requireProvider(call);
    OrderRow row = loadOrderRow(call.db(), orderId);
    // Accepting an order one already holds is answered as done, so a repeated request succeeds. It
    // returns before the later checks and before the note, which is thus not written twice.
    if (row.providerId == providerId) return freshOrder(call, orderId);
    // --rival-accepts: answered as if another provider had been a moment quicker.
    if (row.providerId != 0 || call.ctx.options.rivalAccepts) {
        throw ApiFailure("This order has already been accepted by another provider.");
    }
    // Comes after the test for another provider, so a caller who was too late learns that and not
    // that access is missing.
    if (!canWork(call.caller(), row)) throw ApiFailure("You do not have access to this order.");
    if (row.statusNum != 1) throw ApiFailure("This order can no longer be accepted.");
    refuseOfficeAssignment(call, row);
    // The condition on provider_id repeats the check above inside the statement, so an order that
    // has a provider is not overwritten.
    call.db().run("UPDATE orders SET provider_id = ? WHERE id = ? AND provider_id = 0", providerId,
                  orderId);
    systemNote(call, orderId, "Accepted by " + call.caller().name() + ".");
    return freshOrder(call, orderId);
}

// Records that this provider does not want the order. The order itself stays unchanged and open to
// others; only the declined flag in this provider's own lists changes.
json declineOrder(Call& call) {
    int64_t orderId = call.id("order_id");
    int64_t providerId = call.id("provider_id");
    std::string reason = call.text("reason");
    requireSelf(call, providerId, "decline orders for yourself");
    OrderRow row = orderForWork(call, orderId);
    if (row.providerId != 0) throw ApiFailure("Only new orders can be declined.");
    // One row is kept for each order and provider. Declining again replaces the reason and the
    // time.
    call.db().run(
        "INSERT INTO declines (order_id, provider_id, reason, declined_on) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (order_id, provider_id) DO UPDATE SET reason = excluded.reason, "
        "declined_on = excluded.declined_on",
        orderId, providerId, reason, nowSeconds());
    return {{"order_id", orderId}, {"declined", true}, {"reason", reason}};
}

// A site that is not found counts as an ordinary one, and the stricter rule for orders then
// applies.
bool serviceRequestSite(Call& call, int64_t siteId) {
    Query q = call.db().query("SELECT order_word FROM sites WHERE id = ?", siteId);
    return q.next() && q.text(0) == "Service Request";
}

json finalizeOrder(Call& call) {
    OrderRow row = openOrderHeldByCaller(call, call.id("order_id"));
    refuseWhileOnHold(call, row.id);
    int64_t items =
        call.db().scalar("SELECT count(*) FROM orderitems WHERE order_id = ?", row.id).value_or(0);
    // Service requests finish in one step from any open status; orders only once out for
    // delivery. Either way an order that reached delivery needs its items.
    if (!serviceRequestSite(call, row.siteId) && row.statusNum != 4) {
        throw ApiFailure("Only an order that is out for delivery can be finalized.");
    }
    // A service request at status 2 without items passes, but at 4 it is refused. An ordinary
    // order has to be at 4 to get this far, so it needs items in every case.
    if (row.statusNum == 4 && items == 0) {
        throw ApiFailure("Please add services to the order before finalizing it.");
    }
    call.db().run("UPDATE orders SET status = 'Finalized' WHERE id = ?", row.id);
    systemNote(call, row.id, "Finalized.");
    double pay = 0;
    {
        Query q = call.db().query("SELECT provider_total FROM orders WHERE id = ?", row.id);
        if (q.next()) pay = q.f64(0);
    }
    // An order that pays the provider nothing gets no wallet entry.
    if (pay > 0) {
        // The clock is read once, so pending_till lies exactly kPayPendingSeconds after the
        // entry's own time.
        int64_t now = nowSeconds();
        call.db().run(
            "INSERT INTO transactions (provider_id, order_id, amount, description, unixtime, "
            "status, pending_till) VALUES (?, ?, ?, ?, ?, 'Pending', ?)",
            row.providerId, row.id, pay, "Pay for order #" + std::to_string(row.id), now,
            now + kPayPendingSeconds);
    }
    return freshOrder(call, row.id);
}

json cancelOrder(Call& call) {
    int64_t orderId = call.id("order_id");
    // Must not be empty: it is stored with the order and repeated in the note.
    std::string reason = call.nonEmpty("reason");
    OrderRow row = orderForWork(call, orderId);
    // True only for status 1, so an order that has been picked up, closed or already cancelled
    // stops here.
    if (!cancelAllowed(row.statusNum)) throw ApiFailure("This order can no longer be cancelled.");
    // While nobody holds the order, only the user who created it may cancel it. An order with no
    // recorded creator has to be accepted first.
    if (row.providerId == 0 && row.createdBy != call.caller().id) {
        throw ApiFailure("Accept this order before cancelling it.");
    }
    call.db().run("UPDATE orders SET status = 'Cancelled', cancel_reason = ? WHERE id = ?", reason,
                  orderId);
    systemNote(call, orderId, "Cancelled: " + reason);
    return freshOrder(call, orderId);
}

json rushOrder(Call& call) {
    int64_t userId = call.id("user_id");
    int64_t orderId = call.id("order_id");
    int64_t rushStatus = call.whole("rush_status");
    requireSelf(call, userId, "change rush pricing as yourself");
    OrderRow row = openOrderHeldByCaller(call, orderId);
    // A provider may waive rush pricing or return to the order's own rush flag; forcing it on
    // is the office's decision.
    if (rushStatus != 0 && rushStatus != 2) {
        if (!(rushStatus == 1 && call.caller().isAdmin)) {
            throw ApiFailure("Field rush_status must be 0 or 2.");
        }
    }
    call.db().run("UPDATE orders SET force_rush_status = ? WHERE id = ?", rushStatus, row.id);
    // Must follow the update, because prices are computed from the stored rush state. The answer
    // is read after it, so it carries the new totals.
    repriceOrder(call.db(), row.id);
    return freshOrder(call, row.id);
}

// Creates an order for a customer. It starts without a provider, even though a provider creates
// it; taking it is a separate step through assignProvider.
json newOrder(Call& call) {
    requireProvider(call);
    int64_t customerId = call.id("user_id");
    int64_t locationId = call.id("location_id");
    const User& me = call.caller();
    // Taken from the customer's row, not from the caller. The promotion check, the tax rate and
    // the order itself all use it.
    int64_t siteId = 0;
    std::string first, last, address;
    {
        Query q = call.db().query(
            "SELECT site_id, location_id, first_name, last_name, address, is_suspended "
            "FROM customers WHERE id = ?",
            customerId);
        if (!q.next())
            throw ApiFailure("Customer #" + std::to_string(customerId) + " was not found.");
        siteId = q.i64(0);
        if (q.i64(1) != locationId) throw ApiFailure("The customer belongs to another location.");
        first = q.text(2);
        last = q.text(3);
        // The customer's own address is the default; an address sent with the call replaces it
        // below.
        address = q.text(4);
        if (q.i64(5)) throw ApiFailure("This client is suspended.");
    }
    // Looks for an order of any age or status that this provider holds for the customer.
    bool recent = call.db()
                      .scalar("SELECT 1 FROM orders WHERE customer_id = ? AND provider_id = ?",
                              customerId, me.id)
                      .has_value();
    // An admin of the customer's site needs no earlier order with the customer.
    if (!recent && !(me.isAdmin && me.siteId == siteId)) {
        throw ApiFailure("You may only create orders for your own clients.");
    }
    if (std::optional<json> given = call.optJson("address")) {
        json parsed = std::move(*given);
        // A record encoded twice arrives as a JSON text holding JSON text.
        for (int unwrapped = 0; parsed.is_string() && unwrapped < 2; ++unwrapped) {
            // Each turn removes one layer of encoding. A record that is still text after two
            // turns, or text that does not parse, fails the object check below.
            JsonText inner = parseJsonText(parsed.get<std::string>());
            // Tested first so that deep nesting gets its own message and not the one about the
            // address record.
            if (inner.tooDeep) throw ApiFailure("Field address is nested too deeply.");
            parsed = std::move(inner.value);
        }
        if (!parsed.is_object()) throw ApiFailure("Field address must be an address record.");
        address = parsed.dump();
    }
    int64_t pickup = call.time("pickup_time");
    std::optional<int64_t> dropoff = call.optTime("dropoff_time");
    if (dropoff && *dropoff < pickup) throw ApiFailure("The delivery must come after the pickup.");
    std::optional<int64_t> promoId = call.optId("promo_id");
    // The promotion must belong to the customer's site, so another site's promotion counts as not
    // found.
    if (promoId &&
        !call.db().scalar("SELECT 1 FROM promos WHERE id = ? AND site_id = ?", *promoId, siteId)) {
        throw ApiFailure("Promotion #" + std::to_string(*promoId) + " was not found.");
    }
    std::string name = call.optText("name").value_or("");
    // A name sent as empty text is treated like a missing one.
    if (name.empty()) name = "Wash & Fold - " + first + " " + last;
    double taxRate = 0;
    {
        // The rate is copied into the order's row, so the order carries the rate of the day it was
        // created.
        Query q = call.db().query("SELECT tax_rate FROM sites WHERE id = ?", siteId);
        if (q.next()) taxRate = q.f64(0);
    }
    // Both windows last one hour: a pickup at 10000 ends at 13600. Without a dropoff time both
    // ends of that window are unset. The 0 for provider_id marks the order as free to take.
    call.db().run(
        "INSERT INTO orders (site_id, location_id, customer_id, provider_id, created_by, name, "
        "status, pickup_time, pickup_time_end, dropoff_time, dropoff_time_end, special_request, "
        "address, promo_id, tax_rate, source, send_notification, created) "
        "VALUES (?, ?, ?, 0, ?, ?, 'Waiting for pickup', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        siteId, locationId, customerId, me.id, name, pickup, pickup + 3600, dropoff,
        dropoff ? std::optional<int64_t>(*dropoff + 3600) : std::nullopt,
        call.optText("special_instructions"), address, promoId, taxRate,
        call.optText("source").value_or("Quillora App"), call.flag("send_notification"),
        nowSeconds());
    // Read before another insert can replace it.
    int64_t orderId = call.db().lastInsertId();
    return {{"order_id", orderId}, {"order", freshOrder(call, orderId)}};
}

json orderNotes(Call& call) {
    OrderRow row = orderForReading(call, call.id("order_id"));
    bool providerOnly = call.flag("provider_only");
    std::vector<int64_t> ids;
    {
        // With the flag off, "? = 0" is true for each row and the type no longer matters. Notes
        // written in the same second are sorted by id, so the newest still comes first.
        Query q = call.db().query(
            "SELECT id FROM notes WHERE order_id = ? AND (? = 0 OR type = 'Provider') "
            "ORDER BY creation_time DESC, id DESC",
            row.id, providerOnly);
        while (q.next()) ids.push_back(q.i64(0));
    }
    json out = json::array();
    // The list above is complete and its statement closed before noteRecord reads each note.
    for (int64_t id : ids) out.push_back(noteRecord(call.db(), id));
    return out;
}

json newNote(Call& call) {
    int64_t orderId = call.id("order_id");
    int64_t userId = call.id("user_id");
    std::string text = call.nonEmpty("note");
    requireSelf(call, userId, "write notes as yourself");
    OrderRow row = orderForWork(call, orderId);
    call.db().run(
        "INSERT INTO notes (order_id, author_id, author_name, note, creation_time, type) "
        "VALUES (?, ?, ?, ?, ?, 'Provider')",
        row.id, userId, call.caller().name(), text, nowSeconds());
    // The id of the note just inserted, so the answer is the note as stored.
    return noteRecord(call.db(), call.db().lastInsertId());
}

}  // namespace

// A .text handler writes its answer straight into a JsonWriter, which suits the long order lists;
// a .handler returns a JSON value. The endpoints that change the database carry Tx::Write, and a
// new one that writes needs it too.
void addOrderRoutes(Routes& routes) {
    routes["orders/view"] = {.handler = viewOrder};
    routes["orders/byprovider"] = {.text = ordersByProvider};
    routes["orders/bycustomer"] = {.text = ordersByCustomer};
    routes["orders/unassigned"] = {.text = unassignedOrders};
    routes["orders/all"] = {.text = allOrders};
    routes["orders/notes"] = {.handler = orderNotes};
    routes["orders/update"] = {.handler = updateOrder, .tx = Tx::Write};
    routes["orders/assignprovider"] = {.handler = assignProvider, .tx = Tx::Write};
    routes["orders/decline"] = {.handler = declineOrder, .tx = Tx::Write};
    routes["orders/finalize"] = {.handler = finalizeOrder, .tx = Tx::Write};
    routes["orders/cancel"] = {.handler = cancelOrder, .tx = Tx::Write};
    routes["orders/rush"] = {.handler = rushOrder, .tx = Tx::Write};
    routes["orders/new"] = {.handler = newOrder, .tx = Tx::Write};
    routes["orders/notes/new"] = {.handler = newNote, .tx = Tx::Write};
}

}  // namespace qserver
