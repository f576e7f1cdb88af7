#pragma once

#include <string>
#include <string_view>

namespace qserver::crypto {

// Hex text of n random bytes from the system's secure generator.
std::string randomHex(size_t bytes);
std::string sha256Hex(std::string_view data);
std::string hmacSha256Hex(std::string_view key, std::string_view data);
// PBKDF2-HMAC-SHA256, 32 bytes, as hex text.
std::string pbkdf2Hex(std::string_view password, std::string_view salt, int iterations);
// Comparison whose time does not depend on where the texts differ.
bool equalConstantTime(std::string_view a, std::string_view b);

// Iterations for newly stored password hashes.
constexpr int kPasswordIterations = 20000;

}  // namespace qserver::crypto
