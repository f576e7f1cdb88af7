#pragma once

// Whether the chosen pick-up and delivery slots make an order, and what the provider is told
// when they do not. A slot is the hour that starts at its moment; one that has ended is in the
// past. The checks run when a slot is chosen and again just before the order is sent, so a
// slot that passed while the screen was open is refused before anything goes out.
//
//   pick-up Mon 9am, delivery Tue 9am, now Mon 8:30am  -> Ready
//   pick-up Mon 9am, delivery Mon 9am                  -> DeliveryNotAfterPickup
//   pick-up Mon 9am, now Mon 10:00am                   -> PickupPassed (9-10am has ended)
//   only a pick-up chosen                              -> Incomplete (no warning)

#include <optional>
#include <string>

namespace addOrder {

enum class SlotCheck { Incomplete, Ready, PickupPassed, DeliveryPassed, DeliveryNotAfterPickup };

inline constexpr double kSlotSeconds = 3600;

SlotCheck checkSlots(std::optional<double> pickup, std::optional<double> delivery, double now);

// The "Warning" alert's message; empty for Incomplete and Ready.
std::string slotWarning(SlotCheck check);

}  // namespace addOrder
