#pragma once

#include <string>

// Money as screens show it: always two decimals (the decimals argument is accepted but not
// honoured), half-up rounding, "," between groups of three digits, an optional prefix, and the
// negative style in front ("-") or around ("()"). Screens put "$" in front themselves.
// 1234.5 -> "1,234.50"; -5 -> "-5.00"; 0.125 -> "0.13"; 2.675 -> "2.68" (not printf's "2.67").
std::string toCurrency(double amount, int decimals = 2, const std::string& prefix = "",
                       const std::string& negativeStyle = "-");
