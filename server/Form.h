#pragma once

#include <string>
#include <string_view>

#include "server/Api.h"

namespace qserver {

// Percent-decoding; '+' becomes a space (form encoding).
std::string formDecode(std::string_view text);
// key=value pairs joined by '&'; the first value of a repeated key wins.
Fields parseForm(std::string_view text);

}  // namespace qserver
