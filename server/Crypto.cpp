/*
 * Wraps OpenSSL's random, digest, keyed-hash and key-derivation calls so that their results leave
 * as lowercase hex text. Each of these functions fills a local byte buffer and passes it through
 * one shared encoder, so a text is twice as long as the bytes behind it. No state is kept between
 * calls.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace qserver::crypto {

namespace {

std::string toHex(const unsigned char* data, size_t size) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // The high half of the byte goes first, so 0x3a becomes "3a".
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 15]);
    }
    return out;
}

}  // namespace

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    // RAND_bytes reports success only as 1, so any other result throws before the buffer can pass
    // for random text.
    if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) {
        throw std::runtime_error("secure random generator failed");
    }
    return toHex(buffer.data(), bytes);
}

std::string sha256Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr);
    return toHex(digest, size);
}

std::string hmacSha256Hex(std::string_view key, std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &size);
    return toHex(digest, size);
}

std::string pbkdf2Hex(std::string_view password, std::string_view salt, int iterations) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()),
                      static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof out, out);
    return toHex(out, sizeof out);
}

bool equalConstantTime(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp takes one length for both buffers, so texts of different size must be turned
    // away first.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace qserver::crypto
