/*
 * Checks base64 in both directions and SHA-1 hex against fixed expected values, where text that
 * cannot be decoded gives an empty optional.
 */
#include "engine/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(Base64, EncodesWithStandardAlphabetAndPaddingAndRoundTrips) {
    struct Case {
        std::string bytes, text;
    };
    // The explicit length keeps the final zero byte: fb ff 00 splits into the six-bit values 62,
    // 63, 60 and 0, hence +/8A.
    const std::vector<Case> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {std::string("\xfb\xff\x00", 3), "+/8A"},
        {R"({"saves_version":1})", "eyJzYXZlc192ZXJzaW9uIjoxfQ=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crypto::base64Encode(c.bytes), c.text);
        auto back = crypto::base64Decode(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        EXPECT_EQ(*back, c.bytes);
    }
}

TEST(Base64, DecodeAcceptsMissingPadding) {
    EXPECT_EQ(crypto::base64Decode("Zg"), "f");
    EXPECT_EQ(crypto::base64Decode("Zm8"), "fo");
}

TEST(Base64, BadTextIsAnErrorValue) {
    // In turn: a character outside the alphabet, data after padding, the URL-safe alphabet, a byte
    // above ASCII.
    for (const char* bad : {"Zm9v!", "Zg=a", "-_8A", "Zm9v\x80"})
        EXPECT_FALSE(crypto::base64Decode(bad).has_value()) << bad;
}

TEST(Sha1, IsLowerCaseHex) {
    EXPECT_EQ(crypto::sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(crypto::sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}
