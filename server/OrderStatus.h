#pragma once

#include <string>

namespace qserver {

// Status numbers: 1 waiting for pickup ... 5 finalized, 6 complete, 7 cancelled.
// 0 for a name outside the vocabulary.
int statusNumber(const std::string& name);
// The canonical name of a status number ("" outside 1 to 7).
std::string statusName(int number);
// The source of an order the office holds: its status is not moved on meanwhile.
inline constexpr const char* kOfficeHold = "Office hold";

// Cancelling is allowed only before the pickup is done.
inline bool cancelAllowed(int number) {
    return number == 1;
}

}  // namespace qserver
