#include "server/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace qserver {

namespace {

// Bytes a string's fast path cannot copy as they are.
constexpr bool needsCare(unsigned char c) {
    return c < 0x20 || c == '"' || c == '\\' || c >= 0x80;
}

constexpr bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

const char kReplacement[] = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at the front of s (at least 2 bytes: s[0] >= 0x80),
// or 0 when there is none; then bad tells how many bytes the invalid sequence takes: the lead
// byte and the continuations that could begin a valid sequence, never the byte that broke it
// (that one starts over on its own).
size_t utf8Sequence(std::string_view s, size_t& bad) {
    const auto c0 = static_cast<unsigned char>(s[0]);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the second byte's range (Unicode's table 3-7)
    if (c0 >= 0xC2 && c0 <= 0xDF) {
        length = 2;
    } else if (c0 >= 0xE0 && c0 <= 0xEF) {
        length = 3;
        if (c0 == 0xE0) low = 0xA0;   // no overlong forms
        if (c0 == 0xED) high = 0x9F;  // no surrogates
    } else if (c0 >= 0xF0 && c0 <= 0xF4) {
        length = 4;
        if (c0 == 0xF0) low = 0x90;
        if (c0 == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        bad = 1;  // a continuation byte alone, C0, C1 or F5-FF
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto c = i < s.size() ? static_cast<unsigned char>(s[i]) : 0;
        const bool ok = i == 1 ? c >= low && c <= high : continuation(c);
        if (i >= s.size() || !ok) {
            bad = i;
            return 0;
        }
    }
    return length;
}

void appendEscaped(std::string& out, unsigned char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\t':
            out += "\\t";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\r':
            out += "\\r";
            return;
        default: {
            static const char hex[] = "0123456789abcdef";
            const char u[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            out.append(u, sizeof u);
        }
    }
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    size_t i = 0;
    while (i < text.size()) {
        size_t plain = i;
        while (plain < text.size() && !needsCare(static_cast<unsigned char>(text[plain]))) ++plain;
        out.append(text.data() + i, plain - i);
        i = plain;
        if (i == text.size()) break;
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            appendEscaped(out, c);
            ++i;
            continue;
        }
        size_t bad = 0;
        const size_t length = utf8Sequence(text.substr(i), bad);
        if (length > 0) {
            out.append(text.data() + i, length);
            i += length;
        } else {
            out += kReplacement;
            i += bad;
        }
    }
    out += '"';
}

void appendJsonNumber(std::string& out, double number) {
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    // nlohmann's own conversion (Grisu2 with its %g-like layout), so the digits are its digits.
    char buffer[64];
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, static_cast<size_t>(end - buffer));
}

void JsonWriter::separate() {
    if (needComma_) out_ += ',';
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ += '{';
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    appendJsonString(out_, name);
    out_ += ':';
    needComma_ = false;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    appendJsonString(out_, text);
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(int64_t number) {
    separate();
    char buffer[24];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, number).ptr;
    out_.append(buffer, static_cast<size_t>(end - buffer));
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    separate();
    appendJsonNumber(out_, number);
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    needComma_ = true;
    return *this;
}

JsonWriter& JsonWriter::raw(std::string_view json) {
    separate();
    out_ += json;
    needComma_ = true;
    return *this;
}

}  // namespace qserver
