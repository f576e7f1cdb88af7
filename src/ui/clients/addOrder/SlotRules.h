#pragma once

// Whether the chosen pick-up and delivery slots make an order, and what the provider is told
// when they do not. A slot is the hour that starts at its moment. A slot in the past is fine:
// a provider logs a pick-up that already happened (the picker offers the three days before
// today). The check runs when a slot is chosen and again just before the order is sent.
//
//   pick-up Mon 9am, delivery Tue 9am                  -> Ready
//   pick-up Mon 9am, delivery Tue 9am, now Wed         -> Ready (logged afterwards)
//   pick-up Mon 9am, delivery Mon 9am                  -> DeliveryNotAfterPickup
//   only a pick-up chosen                              -> Incomplete (no warning)

#include <optional>
#include <string>

namespace addOrder {

enum class SlotCheck { Incomplete, Ready, DeliveryNotAfterPickup };

inline constexpr double kSlotSeconds = 3600;

SlotCheck checkSlots(std::optional<double> pickup, std::optional<double> delivery);

// The "Warning" alert's message; empty for Incomplete and Ready.
std::string slotWarning(SlotCheck check);

}  // namespace addOrder
