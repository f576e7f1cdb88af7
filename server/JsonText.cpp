/*
 * Parses JSON text only after a scan has shown that its brackets nest no deeper than the limit.
 * The scan is a plain loop without recursion and ignores syntax errors, which the parser then
 * reports as a discarded value instead of throwing.
 */
#include "server/JsonText.h"

namespace qserver {

int jsonDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                // Steps over the escaped character, so that \" does not end the string.
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

JsonText parseJsonText(std::string_view text) {
    JsonText out;
    if (jsonDepth(text) > kMaxJsonDepth) {
        out.value = nlohmann::json(nlohmann::json::value_t::discarded);
        out.tooDeep = true;
        return out;
    }
    out.value = nlohmann::json::parse(text, nullptr, false);
    return out;
}

}  // namespace qserver
