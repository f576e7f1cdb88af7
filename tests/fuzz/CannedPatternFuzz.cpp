// Arbitrary bytes as a canned-reply pattern (up to the first line feed) and a request address
// (the rest): the matcher agrees with a plain reading of the rule, "." any character and "%"
// the next character as it is, found anywhere in the address.

#include <string>
#include <string_view>

#include "Services/RequestPattern.h"
#include "fuzz/FuzzTarget.h"

namespace {

// Whether the pattern matches the text at position at, reading the pattern as written.
bool matchesAt(std::string_view pattern, std::string_view text, size_t at) {
    size_t t = at;
    for (size_t i = 0; i < pattern.size(); ++i, ++t) {
        char want = pattern[i];
        bool any = want == '.';
        if (want == '%' && i + 1 < pattern.size()) {
            want = pattern[++i];
            any = false;
        }
        if (t >= text.size()) return false;
        if (!any && text[t] != want) return false;
    }
    return true;
}

bool plainReading(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) return true;
    for (size_t at = 0; at < text.size(); ++at)
        if (matchesAt(pattern, text, at)) return true;
    return false;
}

}  // namespace

QUILLORA_FUZZ_TARGET(canned)(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find('\n');
    const std::string_view pattern = bytes.substr(0, split);
    const std::string_view address =
        split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);
    FUZZ_CHECK(patternFound(pattern, address) == plainReading(pattern, address));
    // An address always holds itself when its special characters are escaped.
    std::string escaped;
    for (char c : address) {
        if (c == '.' || c == '%') escaped += '%';
        escaped += c;
    }
    FUZZ_CHECK(patternFound(escaped, address));
    return 0;
}
