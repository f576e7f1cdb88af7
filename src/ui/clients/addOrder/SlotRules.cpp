/*
 * Sorts a pair of slots into one verdict and turns that verdict into the provider's warning.
 */
#include "ui/clients/addOrder/SlotRules.h"

namespace addOrder {

SlotCheck checkSlots(std::optional<double> pickup, std::optional<double> delivery, double now) {
    // Passed slots are tested before missing ones, so a lone pick-up that has ended is still
    // reported. A slot counts as passed at the very second it ends.
    if (pickup && *pickup + kSlotSeconds <= now) return SlotCheck::PickupPassed;
    if (delivery && *delivery + kSlotSeconds <= now) return SlotCheck::DeliveryPassed;
    if (!pickup || !delivery) return SlotCheck::Incomplete;
    // Only the starting moments are compared, and equal ones are refused.
    if (*delivery <= *pickup) return SlotCheck::DeliveryNotAfterPickup;
    return SlotCheck::Ready;
}

std::string slotWarning(SlotCheck check) {
    switch (check) {
        case SlotCheck::DeliveryNotAfterPickup:
            return "Delivery date must be after the pick-up date. Please make this change before "
                   "creating the order.";
        case SlotCheck::PickupPassed:
            return "The pick-up slot has already passed. Please choose a later one before "
                   "creating the order.";
        case SlotCheck::DeliveryPassed:
            return "The delivery slot has already passed. Please choose a later one before "
                   "creating the order.";
        case SlotCheck::Incomplete:
        case SlotCheck::Ready:
            break;
    }
    return "";
}

}  // namespace addOrder
