/*
 * Decides whether a caller may see, work or change an order, and refuses by throwing ApiFailure.
 * loadOrderRow fetches the facts, canWork and canRead judge them, and the order... functions
 * combine both, each stricter one building on the one before: work, then held, then open. They
 * return the row they checked, as it was when it was read.
 */
#include "server/Rights.h"

#include "server/AsciiCase.h"
#include "server/OrderStatus.h"

namespace qserver {

OrderRow loadOrderRow(Db& db, int64_t orderId) {
    Query q = db.query(
        "SELECT id, site_id, location_id, customer_id, provider_id, created_by, status "
        "FROM orders WHERE id = ?",
        orderId);
    if (!q.next()) throw ApiFailure("Order #" + std::to_string(orderId) + " was not found.");
    OrderRow row;
    row.id = q.i64(0);
    row.siteId = q.i64(1);
    row.locationId = q.i64(2);
    row.customerId = q.i64(3);
    row.providerId = q.i64(4);
    row.createdBy = q.optI64(5);
    row.status = q.text(6);
    row.statusNum = statusNumber(row.status);
    return row;
}

namespace {

// An admin works every accepted order of their own site as the provider holding it would.
bool adminOfAcceptedOrder(const User& user, const OrderRow& order) {
    return user.isProvider() && user.isAdmin && order.providerId != 0 &&
           order.siteId == user.siteId;
}

}  // namespace

// Once a provider holds the order, location and creator no longer count: only the holder or an
// admin of that site passes.
bool canWork(const User& user, const OrderRow& order) {
    if (!user.isProvider()) return false;
    if (order.providerId == user.id) return true;
    if (order.providerId != 0) return adminOfAcceptedOrder(user, order);
    // A user without a location compares as -1, and an order without a creator equals no user id.
    return order.locationId == user.locationId.value_or(-1) || order.createdBy == user.id;
}

// The admin part does not ask for the provider role, so an admin who is not a provider can read
// but not work.
bool canRead(const User& user, const OrderRow& order) {
    return canWork(user, order) || (user.isAdmin && order.siteId == user.siteId);
}

OrderRow orderForReading(Call& call, int64_t orderId) {
    OrderRow row = loadOrderRow(call.db(), orderId);
    if (!canRead(call.caller(), row)) throw ApiFailure("You do not have access to this order.");
    return row;
}

OrderRow orderForWork(Call& call, int64_t orderId) {
    OrderRow row = loadOrderRow(call.db(), orderId);
    if (!canWork(call.caller(), row)) throw ApiFailure("You do not have access to this order.");
    return row;
}

OrderRow orderHeldByCaller(Call& call, int64_t orderId) {
    OrderRow row = orderForWork(call, orderId);
    // An unassigned order has provider 0, so a provider who merely sees it through their location
    // stops here until they accept it.
    if (row.providerId != call.caller().id && !adminOfAcceptedOrder(call.caller(), row)) {
        throw ApiFailure("Accept this order before working on it.");
    }
    return row;
}

OrderRow openOrderHeldByCaller(Call& call, int64_t orderId) {
    OrderRow row = orderHeldByCaller(call, orderId);
    // Numbers 1 to 4 pass; 0 counts as closed too.
    if (row.statusNum == 0 || row.statusNum >= 5) {
        throw ApiFailure("This order is closed and can no longer be changed.");
    }
    return row;
}

// The text completes "You may only ...", so pass a phrase that starts with a verb.
void requireSelf(const Call& call, int64_t userId, const std::string& what) {
    if (call.caller().id != userId) throw ApiFailure("You may only " + what + ".");
}

void requireProvider(const Call& call) {
    if (!call.caller().isProvider()) throw ApiFailure("Only service providers may do this.");
}

void requireTokenSite(const Call& call, int64_t siteId) {
    const User& me = call.caller();
    // With own site 3, a token for 3 passes for any site, while a token for 7 passes only for site
    // 7.
    if (me.tokenSiteId != me.siteId && me.tokenSiteId != siteId) {
        throw ApiFailure("This access token belongs to another site.");
    }
}

// The tag is lowercased before the lookup, so keys must be stored in lower case. A missing or
// non-numeric entry allows the view; 0 hides it from everyone, 1 from admins, 2 from non-admins.
bool viewAllowed(const User& user, const std::string& tag) {
    auto it = user.appViews.find(lowerAscii(tag));
    if (it == user.appViews.end() || !it->is_number()) return true;
    int v = it->get<int>();
    if (v == 0) return false;
    if (v == 1) return !user.isAdmin;
    if (v == 2) return user.isAdmin;
    return true;
}

}  // namespace qserver
