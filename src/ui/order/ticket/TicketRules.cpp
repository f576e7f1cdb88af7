/*
 * Turns orders, catalogue services and items into the texts and values the ticket shows and sends;
 * it keeps no state and changes none of its arguments. Two questions decide most results: whether
 * the order's status is known and below the maximum, and whether a service or item has a unit. A
 * unit makes its number a quantity, no unit makes it a dollar amount, and that choice must be the
 * same when the value is asked for and when it is sent.
 */
#include "ui/order/ticket/TicketRules.h"

#include <algorithm>

#include "core/MoneyText.h"

namespace ticket {

namespace {

// Quantities follow the service's own format; amounts always have cents.
constexpr const char* kAmountFormat = "%.2f";

// Fills what adding and changing have in common; the caller still sets name and value. A unit
// "hour" gives the postfix " hour", right alignment and the given format; without a unit the
// prefix is "$", the input is decimal and the given inputType and format are ignored.
ui::ChangerRequest baseRequest(const std::string& name, const std::optional<std::string>& unit,
                               const std::string& inputType, const std::string& format,
                               const std::string& description) {
    ui::ChangerRequest r;
    const bool hasUnit = unit.has_value();
    r.title = name;
    r.text = hasUnit ? "Enter new quantity" : "Enter the amount";
    r.inputType = hasUnit ? inputType : "decimal";
    r.confirm = name + " Confirmation";
    r.format = hasUnit ? format : kAmountFormat;
    r.prefix = hasUnit ? "" : "$";
    r.postfix = hasUnit ? " " + *unit : "";
    r.align = hasUnit ? "right" : "left";
    r.description = description;
    return r;
}

}  // namespace

bool isClosed(const OrderModel& order) {
    const std::optional<int> n = order.get_status_num();
    // The missing status is tested first, so the number is read only when there is one.
    return !n || *n >= OrderModel::max_status_num;
}

std::string priceText(std::optional<double> amount) {
    return amount ? "$" + toCurrency(*amount) : "$--.--";
}

RushLine rushLine(const OrderModel& order) {
    const std::optional<std::int64_t> force = order.force_rush_status();
    const bool rush = order.rush();
    const std::optional<int> n = order.get_status_num();
    // The first match wins, so this case must stay before the plain "on" below, which also fits an
    // open order. A closed order or one without a status number falls through to that line and
    // gets no waive button.
    if (rush && force == 0 && n && *n < OrderModel::max_status_num) {
        return {"Rush pricing will be applied to this order.", true};
    }
    // Values 1 and 2 decide the text whatever the order's own rush flag says. A missing value
    // equals none of the numbers, so it ends in the empty text.
    if (force == 1) return {"Rush pricing: on\n(Rush pricing is being forced on this order.)"};
    if (force == 2) return {kWaivedText};
    if (rush && force == 0) return {"Rush pricing: on"};
    if (!rush && force == 0) return {"Rush pricing: off"};
    return {""};
}

std::optional<std::string> tipText(const OrderModel& order) {
    const std::optional<double> tip = order.tip();
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // tips.
    if (!tip || !(*tip > 0)) return std::nullopt;
    return "Client Tip: $" + toCurrency(*tip);
}

std::vector<ServiceOriginModel> notOnTicket(const std::vector<ServiceOriginModel>& catalogue,
                                            const OrderModel& order) {
    std::vector<ServiceOriginModel> out;
    for (const ServiceOriginModel& service : catalogue) {
        const auto& items = order.orderitems();
        const bool onTicket = std::any_of(items.begin(), items.end(), [&](const ServiceModel& i) {
            // A service without an id matches no item and so stays on offer. With services 1, 2
            // and 3 and an item for service 2, the result is 1 and 3.
            return service.id() && i.service_id() == service.id();
        });
        if (!onTicket) out.push_back(service);
    }
    return out;
}

ui::ChangerRequest addRequest(const ServiceOriginModel& service) {
    ui::ChangerRequest r =
        baseRequest(service.name().value_or(""), service.unit(), service.get_input_type(),
                    service.get_format(), service.description().value_or(""));
    r.name = "Add Service";
    r.value = 0;
    return r;
}

ui::ChangerRequest changeRequest(const ServiceModel& item) {
    ui::ChangerRequest r = baseRequest(item.name().value_or(""), item.unit(), item.get_input_type(),
                                       item.get_format(), item.description().value_or(""));
    r.name = "Modify Service";
    // A missing quantity or price starts the changer at 0.
    r.value = item.unit() ? item.quantity().value_or(0) : item.price().value_or(0);
    return r;
}

nlohmann::json changeFields(const ServiceModel& item, double number) {
    // Uses the same test as changeRequest, so the number returns to the field it was read from: a
    // quantity of 3 changed to 4 is sent as the quantity 4, not as a price.
    return item.unit() ? nlohmann::json{{"quantity", number}} : nlohmann::json{{"price", number}};
}

}  // namespace ticket
