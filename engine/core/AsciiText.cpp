/*
 * Converts and compares text byte by byte without using the locale, and takes form bodies apart.
 * Bytes outside the ASCII letters pass through the case functions unchanged, so UTF-8 text stays
 * intact. Splitting and decoding are separate steps: a pair must be split before it is decoded, or
 * an escaped "&" or "=" would count as a separator.
 */
#include "engine/core/AsciiText.h"

#include <algorithm>

namespace engine::text {

namespace {
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lowerAscii);
    return out;
}

std::string toUpperAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upperAscii);
    return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    // The four-iterator form also compares lengths, so a prefix is not equal to the longer text.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void appendPercentEscape(std::string& out, unsigned char byte) {
    static const char* const kDigits = "0123456789ABCDEF";
    out += '%';
    // The byte is unsigned, which keeps both indexes within 0 to 15: 0x26 gives '2' and '6'.
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

std::string formDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            // Both digits must lie inside the text; a "%" that is not followed by two of them is
            // copied as it stands.
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexDigitValue(text[i + 1]) >= 0 &&
                   hexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigitValue(text[i + 1]) * 16 + hexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

void forEachFormPair(std::string_view body,
                     const std::function<void(std::string_view, std::string_view)>& fn) {
    std::size_t start = 0;
    // "<=" lets an empty body, or the end after a trailing "&", give one last empty pair: "a=1&"
    // calls fn twice.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        const std::size_t eq = pair.find('=');
        // Without "=", eq is npos and substr takes the whole pair as the key.
        fn(pair.substr(0, eq),
           eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1));
        start = end + 1;
    }
}

}  // namespace engine::text
