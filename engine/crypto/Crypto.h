#pragma once

#include <optional>
#include <string>
#include <string_view>

// Digests and byte-to-text encodings the app needs for its save file and cache names.
// Strings here are byte strings; nothing is assumed about their character encoding.
namespace engine::crypto {

// Standard alphabet with '=' padding.
std::string base64Encode(std::string_view bytes);
// Accepts only the standard alphabet (padding may be left off); anything else gives nullopt.
std::optional<std::string> base64Decode(std::string_view text);

// SHA-1 of the bytes as 40 lower-case hexadecimal digits.
std::string sha1Hex(std::string_view bytes);

}  // namespace engine::crypto
