/*
 * Finds a wildcard pattern in a text by compiling it to one entry per matched character, then
 * trying the start positions from left to right.
 */
#include "Services/RequestPattern.h"

#include <vector>

namespace {

// One pattern position: any character, or this character.
struct PatternChar {
    bool any = false;
    char c = 0;
};

std::vector<PatternChar> compile(std::string_view pattern) {
    std::vector<PatternChar> out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Two pattern characters make one entry here: "a%.b" compiles to three, with a literal dot
        // in the middle.
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            out.push_back({false, pattern[++i]});
        } else if (pattern[i] == '.') {
            out.push_back({true, 0});
        } else {
            out.push_back({false, pattern[i]});  // a trailing "%" is itself
        }
    }
    return out;
}

}  // namespace

bool patternFound(std::string_view pattern, std::string_view text) {
    const std::vector<PatternChar> p = compile(pattern);
    if (p.empty()) return true;
    if (p.size() > text.size()) return false;
    for (std::size_t start = 0; start + p.size() <= text.size(); ++start) {
        // Counts the entries matched from this start: "a.b" in "xaxb" fails at 0 and matches at 1.
        std::size_t k = 0;
        while (k < p.size() && (p[k].any || p[k].c == text[start + k])) ++k;
        if (k == p.size()) return true;
    }
    return false;
}
