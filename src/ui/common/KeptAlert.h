#pragma once

// The alert of a change that failed for lack of network and is kept in the outbox: the words
// the screen always showed, then the way on, with "Ok" and "Discard":
//   Error
//   Connection Error
//   Kept on this phone; it will be sent when the connection is back.
// "Discard" takes the change out of the outbox (when it still waits there).

#include <cstdint>
#include <functional>
#include <string>

namespace ui {

inline const std::string kKeptLine =
    "Kept on this phone; it will be sent when the connection is back.";

// after (optional) hears whether the change was discarded.
void showKeptAlert(std::uint64_t change, std::function<void(bool discarded)> after = nullptr,
                   const std::string& title = "Error",
                   const std::string& first = "Connection Error");

}  // namespace ui
