#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// JSON text in and out. Outside text (server replies, files) often does not decode; that is a
// normal outcome here, reported as a value, so callers choose their failure path and nothing
// throws. Encoding never throws either: invalid UTF-8 in strings is replaced, not rejected.
namespace engine::json {

struct Decoded {
    bool ok = false;
    nlohmann::json value;  // null unless ok
    std::string error;     // why decoding failed, empty when ok

    explicit operator bool() const { return ok; }
};

Decoded decode(std::string_view text);
// Compact text, as sent to a server or stored in a file.
std::string encode(const nlohmann::json& value);
// Indented text for logs and for people.
std::string prettyPrint(const nlohmann::json& value, int indent = 2);

}  // namespace engine::json
