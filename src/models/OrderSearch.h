#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// A search text prepared once for a pass over many orders: the query (already lower case),
// what it holds (a number, digits, letters) and which month abbreviations and day numbers
// occur in it.
struct OrderSearchQuery {
    explicit OrderSearchQuery(std::string_view lowerQuery);

    std::string text;
    std::optional<double> number;
    bool hasDigit = false;
    bool hasLetter = false;
    bool hasSeparator = false;       // holds the byte that separates cached texts
    std::array<bool, 12> monthIn{};  // "jan".."dec" occurs in the query
    std::array<bool, 32> dayIn{};    // the day number 1..31 occurs in the query
};
