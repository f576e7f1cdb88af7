#pragma once

// Numbers inside texts, independent of the process locale.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// At most 14 significant digits, no trailing zeros, no decimal point for whole numbers
// (0.15 * 100 gives "15"). The form used wherever a number is joined into a text.
std::string numberToText(double value);

// Number conversion: a JSON number, or a text holding a decimal or 0x-hex number with optional
// surrounding blanks. Anything else (other types, junk, infinities) gives nothing.
std::optional<double> toNumber(const nlohmann::json& value);
std::optional<double> toNumber(std::string_view text);

// Fixed decimals (0 to 15), rounded half-up on the number as it is written in decimal, not on
// its binary value: 2.675 -> "2.68", 0.125 -> "0.13", 1.005 -> "1.01" (printf gives "2.67",
// "0.12", "1.00"). Halves of negative numbers go away from zero (-0.125 -> "-0.13"); a result
// that is zero has no sign. Infinities and NaN are written as 0.
std::string toFixedHalfUp(double value, int decimals);
// Fixed two decimals, rounded half-up as toFixedHalfUp ("1.50").
std::string formatFixed2(double value);
// The value cut toward zero, written without decimals (printf("%d") of a whole part).
std::string formatTruncated(double value);

// A path piece or text made only of the digits 0-9 (at least one).
bool isWholeNumberText(std::string_view text);
