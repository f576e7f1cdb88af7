/*
 * Turns a table of fields into one form body: formValueText makes each value a text, and
 * formEncode escapes key and value separately, so the "&" and "=" between them stay unambiguous.
 */
#include "Services/FormCodec.h"

#include "core/NumberText.h"
#include "engine/core/AsciiText.h"
#include "engine/json/Json.h"

std::string formEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, so bytes above 127 are escaped as 128 to 255: a UTF-8 "é" becomes %C3%A9.
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool alnum =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (alnum || c == '*' || c == '-' || c == '.' || c == '_') {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            engine::text::appendPercentEscape(out, c);
        }
    }
    return out;
}

std::string formValueText(const nlohmann::json& value) {
    if (value.is_null()) return "";
    if (value.is_boolean()) return value.get<bool>() ? "true" : "";
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number()) return numberToText(value.get<double>());
    return engine::json::encode(value);
}

std::string formBody(const nlohmann::json& fields) {
    std::string body;
    if (!fields.is_object()) return body;
    for (const auto& [key, value] : fields.items()) {
        // Skipped before the separator is written, so a null field leaves no stray "&".
        if (value.is_null()) continue;
        if (!body.empty()) body += '&';
        body += formEncode(key);
        body += '=';
        body += formEncode(formValueText(value));
    }
    return body;
}
