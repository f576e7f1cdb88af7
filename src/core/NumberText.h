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

// Fixed two decimals, rounded like printf("%.2f") ("1.50").
std::string formatFixed2(double value);
// The value cut toward zero, written without decimals (printf("%d") of a whole part).
std::string formatTruncated(double value);

// A path piece or text made only of the digits 0-9 (at least one).
bool isWholeNumberText(std::string_view text);
