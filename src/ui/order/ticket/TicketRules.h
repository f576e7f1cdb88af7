#pragma once

// The ticket tab's rules apart from the screen: what the price box, the rush line and the tip
// line say, which catalogue services are offered, and what the value changer is asked and
// what a change sends. Every amount shown is the server's figure, written with toCurrency.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "models/OrderModel.h"
#include "models/ServiceOriginModel.h"
#include "ui/common/ChangerRequest.h"

namespace ticket {

// Closed: status number max_status_num or more, or a status the app does not know; nothing
// on the ticket can be changed then.
bool isClosed(const OrderModel& order);

// "$--.--" until there is an amount, then "$" and the amount in whole cents ("$1,234.50").
std::string priceText(std::optional<double> amount);

// The rush line and whether the waive button goes with it.
struct RushLine {
    std::string text;
    bool waiveButton = false;
};
RushLine rushLine(const OrderModel& order);
inline const std::string kWaivedText =
    "Rush pricing: off\n(You have waived rush pricing for this order.)";
// The rush line while the waiver waits in the outbox.
inline const std::string kWaiverWaitingText =
    "Rush pricing: off\n(Your waiver is waiting to be sent.)";
// The line of an item change waiting to be sent ("Waiting to be sent: Wash & Fold: 5").
inline const std::string kWaitingPrefix = "Waiting to be sent: ";

// "Client Tip: $5.00"; nothing without a tip above 0.
std::optional<std::string> tipText(const OrderModel& order);

// The catalogue's services that are on no item of the order, in the catalogue's order.
std::vector<ServiceOriginModel> notOnTicket(const std::vector<ServiceOriginModel>& catalogue,
                                            const OrderModel& order);

// The value changer's texts, value and format for adding a catalogue service (value 0) and
// for changing an item (its quantity, or its price when it has no unit). The caller adds
// the callbacks. Amounts are written and sent with two decimals: 19.99 stays 19.99.
ui::ChangerRequest addRequest(const ServiceOriginModel& service);
ui::ChangerRequest changeRequest(const ServiceModel& item);

// The fields a change sends: {"quantity": n} for an item with a unit, else {"price": n}.
nlohmann::json changeFields(const ServiceModel& item, double number);

}  // namespace ticket
