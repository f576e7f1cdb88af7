/*
 * Reads an order and returns texts, flags and links, keeping no state and drawing nothing. Missing
 * customers, promos, reviews and addresses become fallback text or absent values here, so the tab
 * can use the results without testing each model. The site's words are passed to infoRows as an
 * argument, so its rows follow from the order and those words.
 */
#include "ui/order/info/InfoContent.h"

#include <algorithm>
#include <cmath>

#include "core/Utils.h"
#include "models/UserRules.h"

namespace ui::info {

SiteWords SiteWords::current() {
    SiteWords w;
    w.time1 = getLanguageText("TIME1");
    w.time2 = getLanguageText("TIME2");
    w.twoEvents = getLanguageFlag("TWO_EVENTS");
    w.payments = getLanguageFlag("PAYMENTS");
    return w;
}

bool isOpen(const OrderModel& order) {
    const std::optional<int> status = order.get_status_num();
    return !status || *status < OrderModel::max_status_num;
}

std::vector<InfoRow> infoRows(const OrderModel& order, const SiteWords& words) {
    const bool open = isOpen(order);
    std::vector<InfoRow> rows;
    // The tag is also a key: InfoTab edits pickup_time for "pickup" and dropoff_time for any other
    // editable row.
    rows.push_back(
        {"pickup", words.time1, toDate(order.pickup_time(), order.pickup_time_end()), open, ""});
    if (words.twoEvents)
        rows.push_back({"delivery", words.time2,
                        toDate(order.dropoff_time(), order.dropoff_time_end()), open,
                        order.rush() ? kRushIcon : ""});
    rows.push_back({"laundry_preferences", "Preferences", order.get_special_reuest(), false, ""});
    const CustomerModel* customer = order.customer();
    std::string warning = customer ? customer->warning_message().value_or("") : "";
    // A missing customer and an empty warning both show as a dash, so the row is not left blank.
    rows.push_back({"client_info", "Client Info", warning.empty() ? " - " : warning, false, ""});
    rows.push_back(
        {"type", "Type", customer ? customer->commercial_account().value_or("") : "", false, ""});
    if (words.payments) {
        const PromoModel* promo = order.promo();
        rows.push_back({"promo", "Promo", promo ? promo->get_description() : "None", false, ""});
    }
    return rows;
}

std::string pickupLine(const OrderModel& order) {
    return "Pickup: " + order.getAddressString().value_or("");
}

std::optional<std::string> deliveryLine(const OrderModel& order) {
    const AddressModel* delivery = order.delivery_address();
    if (!delivery) return std::nullopt;
    return "Delivery: " + delivery->to_string();
}

ContactLinks contactLinks(const OrderModel& order) {
    // The number is percent-encoded like every other contact link of the app, so a stored
    // number cannot add parts (a "?body=") to the link.
    const CustomerModel* customer = order.customer();
    const std::string phone = customer ? customer->phone().value_or("") : "";
    ContactLinks links{Utils::telAddress(phone), Utils::smsAddress(phone), std::nullopt};
    // The delivery address handed over may be null, as an order can have a pickup alone.
    if (const AddressModel* pickup = order.address())
        links.directions = pickup->to_map_string(order.delivery_address());
    return links;
}

Rating rating(const OrderModel& order) {
    const ReviewModel* review = order.review();
    const std::optional<double> stars = review ? review->driver_rating() : std::nullopt;
    // Written as a negated comparison so that NaN also counts as unrated and does not reach the
    // conversion to int.
    if (!stars || !(*stars > 0)) return {};
    // A rating of 4.7 lights 4 stars, 0.5 counts as rated with none lit, and 7 is cut to 5. The
    // limit comes before the cast, so a huge value can't overflow the int.
    return {true, static_cast<int>(std::min(5.0, std::floor(*stars)))};
}

}  // namespace ui::info
