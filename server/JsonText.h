#pragma once

// JSON that callers send inside form fields. Every such field is read through here, so no
// caller can hand the server a document nested deeper than kMaxJsonDepth: writing one back
// recurses once per level.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>

namespace qserver {

inline constexpr int kMaxJsonDepth = 32;

// The deepest nesting of objects and lists in the text, counting only brackets outside
// strings; it stops counting once limit is passed. "[[1]]" is 2, "{}" 1, "7" and "" 0.
int jsonDepth(std::string_view text, int limit = kMaxJsonDepth);

struct JsonText {
    nlohmann::json value;  // discarded when the text is not JSON or too deep
    bool tooDeep = false;
};

// Parses text when it is at most kMaxJsonDepth levels deep; never throws.
JsonText parseJsonText(std::string_view text);

}  // namespace qserver
