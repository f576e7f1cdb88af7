/*
 * Turns JSON text into values and back; malformed text comes back as a null value with an error
 * message, not as an exception.
 */
#include "engine/crypto/Json.h"

namespace engine::json {

Decoded decode(std::string_view text) {
    Decoded out;
    try {
        out.value = nlohmann::json::parse(text.begin(), text.end());
        out.ok = true;
    } catch (const nlohmann::json::exception& e) {
        out.value = nullptr;
        out.error = e.what();
    }
    return out;
}

std::string encode(const nlohmann::json& value) {
    // The replace handler writes U+FFFD for invalid UTF-8, where dump would otherwise throw.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string prettyPrint(const nlohmann::json& value, int indent) {
    return value.dump(indent < 0 ? 0 : indent, ' ', false,
                      nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::json
