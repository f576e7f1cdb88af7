#pragma once

// The progress tab's rules apart from the screen: which step the status button offers, what it
// sends, the labels and the cancellation reasons of both modes.

#include <optional>
#include <string>
#include <vector>

#include "models/OrderModel.h"

namespace progress {

// The site's word for an order is exactly "Service Request": one "Complete" step that
// finalizes, and the other list of reasons.
bool isServiceRequestMode(const std::string& orderWord);

// The reasons offered for cancelling, in the order shown.
const std::vector<std::string>& cancelReasons(bool serviceRequest);

// "new-images/status/N.png" for a status number 1 to 7; nothing outside them.
std::optional<std::string> statusPicture(std::optional<int> number);

// The status button's label for the number the order would move to ("Complete" in
// service-request mode); nothing when there is no button (closed or unknown status).
std::optional<std::string> statusButtonLabel(std::optional<int> current, bool serviceRequest);

// What a tap on the status button does.
struct Step {
    enum class Kind {
        None,             // no button: closed, or a status the app does not know
        MissingServices,  // delivery needs items: the "Missing Services" alert, nothing sent
        Update,           // updateOrder with status = name
        Finalize,         // finalizeOrder
    };
    Kind kind = Kind::None;
    int next = 0;      // the number the order moves to
    std::string name;  // the name sent (Update) or shown afterwards (Finalize: "Finalized")
};
Step nextStep(const OrderModel& order, bool serviceRequest);

}  // namespace progress
