/*
 * Replaces the values of secret fields with a fixed mask, for form bodies, JSON values and text of
 * unknown kind. maskedText tries JSON first and walks the decoded value with maskedJson; text that
 * does not decode is searched by pattern. The JSON and form paths share isSecretKey, so a new kind
 * of secret is added there and in the pattern of maskedText.
 */
#include "Services/SecretMask.h"

#include <regex>

#include "engine/core/AsciiText.h"
#include "engine/json/Json.h"

using engine::text::formDecode;
using engine::text::toLowerAscii;

namespace {

const char* const kMask = "********";

// "password" and "token" count anywhere in the key, in any case, so "Access_Token" matches;
// "authorization" must be the whole key.
bool isSecretKey(std::string_view key) {
    const std::string k = toLowerAscii(key);
    return k.find("password") != std::string::npos || k.find("token") != std::string::npos ||
           k == "authorization";
}

}  // namespace

bool bodyHasPassword(std::string_view body) {
    bool found = false;
    engine::text::forEachFormPair(body, [&found](std::string_view key, std::string_view) {
        // The key is decoded before the test, so "pass%77ord" is recognised as "password".
        if (toLowerAscii(formDecode(key)).find("password") != std::string::npos) found = true;
    });
    return found;
}

std::string maskedBody(std::string_view body) {
    std::string out;
    bool first = true;
    engine::text::forEachFormPair(body, [&](std::string_view key, std::string_view value) {
        if (!first) out += '&';
        first = false;
        out += key;
        out += '=';
        // Only the test uses the decoded key; the output keeps the key as it was written.
        out += isSecretKey(formDecode(key)) ? std::string_view(kMask) : value;
    });
    return body.empty() ? std::string() : out;
}

nlohmann::json maskedJson(nlohmann::json value) {
    if (value.is_object()) {
        // Members are taken by reference, so the masking changes this function's own copy in
        // place. A null secret stays null, which shows that no value was there.
        for (auto& [key, member] : value.items()) {
            // Whatever a secret holds (a text, a list of tokens, a record) is shown masked.
            if (isSecretKey(key) && !member.is_null())
                member = kMask;
            else
                member = maskedJson(std::move(member));
        }
    } else if (value.is_array()) {
        for (auto& element : value) element = maskedJson(std::move(element));
    }
    return value;
}

std::string maskedText(std::string_view text) {
    engine::json::Decoded decoded = engine::json::decode(text);
    if (!decoded.ok) {
        // Not JSON: secrets can still stand as "key=value" pairs or after "Bearer ".
        static const std::regex pair(
            R"re(([A-Za-z_]*(?:password|token|authorization)[A-Za-z_]*)=[^&\s"']*)re",
            std::regex::icase);
        // "$1=" puts the key back: "token=abc&x=1" becomes "token=********&x=1", since the value
        // ends at "&", a space or a quote.
        std::string out = std::regex_replace(std::string(text), pair, std::string("$1=") + kMask);
        const std::size_t at = toLowerAscii(out).find("bearer ");
        if (at != std::string::npos) out = out.substr(0, at + 7) + kMask;
        return out;
    }
    return engine::json::encode(maskedJson(std::move(decoded.value)));
}
