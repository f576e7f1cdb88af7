#pragma once

// After an attempt that may have reached the server, the outbox reads back what the change
// touches before sending it again, so that nothing is applied twice whatever the server does
// with a repeated call. landed() tells from the read-back whether the change is already there:
//
//   status       the order's status number is at least the one the step moves to
//   finalize     the order is finalized (status 5) or beyond
//   note         a note of the same text, written no earlier than the change was made
//   photo        an image of the order not known when the photo was taken, uploaded since
//   item_change  the item holds the quantity (or price) sent
//   item_add     an item of that service is on the order (the server allows one per service)
//   item_remove  no item of that id is left
//   rush_waiver  rush pricing stands waived (force_rush_status 2)
//   time         the window starts at the time sent
//   availability every moment sent stands as the save's last toggle of it left it
//
// "No earlier than" allows the phone's clock and the server's to differ by kClockSlackSeconds.

#include <optional>

#include <nlohmann/json.hpp>

#include "modules/outbox/Change.h"

namespace outbox {

enum class ReadBack {
    Order,  // getOrder: the order record
    Notes,  // getNotes (provider notes): the list of note records
    Times   // getProviderTimes: the record with simple_times
};
ReadBack readBackOf(Kind kind);

inline constexpr double kClockSlackSeconds = 600;

// result: the read-back's result member.
bool landed(const Change& change, const nlohmann::json& result);

// For a photo that landed: the id of the image it became (the first image the change did not
// know), so that a later photo of the order does not take the same image for its own.
std::optional<std::int64_t> landedImage(const Change& change, const nlohmann::json& order);

}  // namespace outbox
