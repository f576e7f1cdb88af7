/*
 * Judges two slots by presence and order alone, without reading the clock, and words the one
 * result that deserves an alert.
 */
#include "ui/clients/addOrder/SlotRules.h"

namespace addOrder {

SlotCheck checkSlots(std::optional<double> pickup, std::optional<double> delivery) {
    if (!pickup || !delivery) return SlotCheck::Incomplete;
    // Equal moments are refused too: 9am with 9am fails, 9am with 10am passes.
    if (*delivery <= *pickup) return SlotCheck::DeliveryNotAfterPickup;
    return SlotCheck::Ready;
}

std::string slotWarning(SlotCheck check) {
    switch (check) {
        case SlotCheck::DeliveryNotAfterPickup:
            return "Delivery date must be after the pick-up date. Please make this change before "
                   "creating the order.";
        case SlotCheck::Incomplete:
        case SlotCheck::Ready:
            break;
    }
    return "";
}

}  // namespace addOrder
