// The ticket of an order: adding, changing and removing items. Every change reprices the
// order so that item prices, the provider's pay and the totals always agree.
#include <cmath>

#include <nlohmann/json.hpp>

#include "server/Api.h"
#include "server/Pricing.h"
#include "server/Records.h"
#include "server/Rights.h"

namespace qserver {

using nlohmann::json;

namespace {

// What the item checks need to know of a service: whether its price is sent by the caller, and
// whether fractions of a unit may be ordered.
struct ServiceFacts {
    bool customPricing = false;
    bool partialUnit = false;
};

// Reads the service's two flags, and refuses a service that does not exist or belongs to another
// site than the order.
ServiceFacts serviceFacts(Db& db, int64_t serviceId, int64_t siteId) {
    Query q = db.query("SELECT custom_pricing, partial_unit, site_id FROM services WHERE id = ?",
                       serviceId);
    if (!q.next()) throw ApiFailure("Service #" + std::to_string(serviceId) + " was not found.");
    if (q.i64(2) != siteId) throw ApiFailure("This service is not offered for this order.");
    return {q.i64(0) != 0, q.i64(1) != 0};
}

// Returns the quantity unchanged or throws. The range is above 0 up to and including 10000;
// without partialUnit, 2.0 passes and 2.5 is refused. customPricing plays no part here.
double checkedQuantity(double quantity, const ServiceFacts& facts) {
    if (quantity <= 0) throw ApiFailure("The quantity must be above 0.");
    if (quantity > 10000) throw ApiFailure("The quantity is too large.");
    if (!facts.partialUnit && std::floor(quantity) != quantity) {
        throw ApiFailure("This service is counted in whole units.");
    }
    return quantity;
}

// Returns the price rounded by roundMoney, so callers must store the result and not the number
// they passed in.
double checkedPrice(double price) {
    if (price <= 0) throw ApiFailure("The price must be above 0.");
    if (price > 100000) throw ApiFailure("The price is too large.");
    return roundMoney(price);
}

// The common last step of the three handlers, called once the item rows are changed. Repricing
// comes first because the record read next has to show the new prices and totals. With an itemId,
// the item is copied out of that same record, so "orderitem" and "order" agree.
json afterChange(Call& call, int64_t orderId, std::optional<int64_t> itemId) {
    repriceOrder(call.db(), orderId);
    json result = {{"order", orderRecord(call.db(), call.ctx, orderId, call.caller().id)}};
    if (itemId) {
        for (const json& item : result["order"]["orderitems"]) {
            if (item["id"] == *itemId) result["orderitem"] = item;
        }
    }
    return result;
}

json addItem(Call& call) {
    OrderRow row = openOrderHeldByCaller(call, call.id("order_id"));
    int64_t serviceId = call.id("service_id");
    ServiceFacts facts = serviceFacts(call.db(), serviceId, row.siteId);
    // One item per service and order: a second one is refused, and the caller is sent to
    // modifyItem for a new quantity.
    if (call.db().scalar("SELECT 1 FROM orderitems WHERE order_id = ? AND service_id = ?", row.id,
                         serviceId)) {
        throw ApiFailure("This service is already on the order; change its item instead.");
    }
    if (facts.customPricing) {
        if (!call.has("custom_price")) throw ApiFailure("This service needs a custom price.");
        double price = checkedPrice(call.number("custom_price"));
        double quantity = call.has("quantity") ? call.number("quantity") : 1.0;
        // Custom-priced services take fractions whatever their partial_unit says, hence the fixed
        // facts: 1.5 passes here. The result can be ignored because the quantity comes back
        // unchanged.
        checkedQuantity(quantity, {false, true});
        call.db().run(
            "INSERT INTO orderitems (order_id, service_id, quantity, custom_price) "
            "VALUES (?, ?, ?, ?)",
            row.id, serviceId, quantity, price);
    } else {
        // A catalogue service must be given a quantity; a custom_price sent along is not stored.
        double quantity = checkedQuantity(call.number("quantity"), facts);
        call.db().run("INSERT INTO orderitems (order_id, service_id, quantity) VALUES (?, ?, ?)",
                      row.id, serviceId, quantity);
    }
    // lastInsertId is read as an argument, before afterChange runs any statement of its own, so it
    // still names the new item.
    return afterChange(call, row.id, call.db().lastInsertId());
}

// Returns the id of the item the call names and puts its service into serviceId. An unknown item
// and one on another order get the same answer. The UPDATE and DELETE statements below select by
// item id alone, so this check is what ties them to the caller's order.
int64_t itemOfOrder(Call& call, int64_t orderId, int64_t& serviceId) {
    int64_t itemId = call.id("orderitem_id");
    Query q = call.db().query("SELECT order_id, service_id FROM orderitems WHERE id = ?", itemId);
    if (!q.next() || q.i64(0) != orderId) {
        throw ApiFailure("Item #" + std::to_string(itemId) + " is not on this order.");
    }
    serviceId = q.i64(1);
    return itemId;
}

json modifyItem(Call& call) {
    OrderRow row = openOrderHeldByCaller(call, call.id("order_id"));
    int64_t serviceId = 0;
    int64_t itemId = itemOfOrder(call, row.id, serviceId);
    ServiceFacts facts = serviceFacts(call.db(), serviceId, row.siteId);
    std::optional<double> quantity = call.optNumber("quantity");
    std::optional<double> custom = call.optNumber("custom_price");
    // A custom price counts as a change only for a custom-priced service. Sent alone for a
    // catalogue service it is refused here; sent with a quantity it is passed over and the
    // quantity is changed.
    if (!quantity && !(facts.customPricing && custom)) {
        throw ApiFailure("Nothing to change: send a quantity or a custom price.");
    }
    if (quantity) {
        call.db().run(
            "UPDATE orderitems SET quantity = ? WHERE id = ?",
            checkedQuantity(*quantity, facts.customPricing ? ServiceFacts{true, true} : facts),
            itemId);
    }
    // A catalogue price cannot be overridden; only custom-priced services take one.
    if (facts.customPricing && custom) {
        call.db().run("UPDATE orderitems SET custom_price = ? WHERE id = ?", checkedPrice(*custom),
                      itemId);
    }
    return afterChange(call, row.id, itemId);
}

json removeItem(Call& call) {
    OrderRow row = openOrderHeldByCaller(call, call.id("order_id"));
    int64_t serviceId = 0;
    int64_t itemId = itemOfOrder(call, row.id, serviceId);
    call.db().run("DELETE FROM orderitems WHERE id = ?", itemId);
    // No item id is passed, as the row is gone and the order's record no longer lists it; the
    // reply carries the removed id by itself instead.
    json result = afterChange(call, row.id, std::nullopt);
    result["orderitem_id"] = itemId;
    return result;
}

}  // namespace

// All three handlers change orderitems and then reprice the order, so they are registered with
// Tx::Write.
void addOrderItemRoutes(Routes& routes) {
    routes["orders/additem"] = {.handler = addItem, .tx = Tx::Write};
    routes["orders/modifyitem"] = {.handler = modifyItem, .tx = Tx::Write};
    routes["orders/removeitem"] = {.handler = removeItem, .tx = Tx::Write};
}

}  // namespace qserver
