/*
 * Converts between status texts and the step numbers used to compare them. Eleven texts fold onto
 * seven numbers, so going to a number and back can change the spelling: "New" gives 1, and 1 gives
 * "Waiting for pickup".
 */
#include "server/OrderStatus.h"

#include <unordered_map>

namespace qserver {

// Matching is exact, including case: "In progress" and "In Progress" both give 3 because both are
// listed.
int statusNumber(const std::string& name) {
    static const std::unordered_map<std::string, int> numbers = {{"Waiting for pickup", 1},
                                                                 {"Waiting for Pickup", 1},
                                                                 {"New", 1},
                                                                 {"Pickup Complete", 2},
                                                                 {"In progress", 3},
                                                                 {"In Progress", 3},
                                                                 {"Out for delivery", 4},
                                                                 {"Pending", 4},
                                                                 {"Finalized", 5},
                                                                 {"Complete", 6},
                                                                 {"Cancelled", 7}};
    auto it = numbers.find(name);
    return it == numbers.end() ? 0 : it->second;
}

// The empty entry at index 0 lets the number index the array directly.
std::string statusName(int number) {
    static const char* names[] = {
        "",          "Waiting for pickup", "Pickup Complete", "In Progress", "Out for delivery",
        "Finalized", "Complete",           "Cancelled"};
    return number >= 1 && number <= 7 ? names[number] : "";
}

}  // namespace qserver
