/*
 * Decodes form-encoded text into fields. The text is split at '&' and '=' before the pieces are
 * decoded, so an escaped "%26" or "%3D" ends up inside a key or value instead of acting as a
 * separator.
 */
#include "server/Form.h"

namespace qserver {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string formDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // "%41" gives 4 * 16 + 1 = 65, the letter A. The index skips the two digits here and
            // the loop's own step skips the '%'.
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            i += 2;
        } else {
            // A stray '%' stays as it is.
            out.push_back(c);
        }
    }
    return out;
}

Fields parseForm(std::string_view text) {
    Fields fields;
    while (!text.empty()) {
        size_t amp = text.find('&');
        std::string_view pair = text.substr(0, amp);
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            std::string key = formDecode(pair.substr(0, eq));
            // Only the first '=' splits, so "a=b=c" gives a the value "b=c"; a pair without '='
            // gets an empty value.
            std::string value = eq == std::string_view::npos ? "" : formDecode(pair.substr(eq + 1));
            fields.emplace(std::move(key), std::move(value));
        }
        if (amp == std::string_view::npos) break;
        text.remove_prefix(amp + 1);
    }
    return fields;
}

}  // namespace qserver
