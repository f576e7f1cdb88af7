/*
 * Checks Base64, SHA-1 and the JSON helpers against fixed texts. Bad input is expected to come
 * back as a value, an empty optional or a result with ok unset, and never as an exception. Text
 * that is not valid UTF-8 can still be encoded.
 */
#include "engine/crypto/Crypto.h"
#include "engine/crypto/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

TEST(Base64, EncodesWithStandardAlphabetAndPaddingAndRoundTrips) {
    struct Case {
        std::string bytes, text;
    };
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
    // In turn: a character outside the alphabet, padding before the end, the URL variant's "-" and
    // "_", and a byte beyond ASCII.
    for (const char* bad : {"Zm9v!", "Zg=a", "-_8A", "Zm9v\x80"})
        EXPECT_FALSE(crypto::base64Decode(bad).has_value()) << bad;
}

TEST(Sha1, IsLowerCaseHex) {
    EXPECT_EQ(crypto::sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(crypto::sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Json, DecodeReportsBadTextAsAValue) {
    // A failed decode carries a message and leaves the value null.
    for (const char* bad : {"", "{", "not json", "{\"a\":1,}", "<html>502</html>"}) {
        json::Decoded d = json::decode(bad);
        EXPECT_FALSE(d.ok) << bad;
        EXPECT_FALSE(d.error.empty()) << bad;
        EXPECT_TRUE(d.value.is_null()) << bad;
    }
    json::Decoded good = json::decode(R"({"status":"ok","result":[1,2]})");
    ASSERT_TRUE(good.ok);
    EXPECT_EQ(good.value["result"][1], 2);
}

TEST(Json, EncodeIsCompactAndSurvivesInvalidUtf8) {
    nlohmann::json v = {{"a", 1}, {"b", {true, nullptr}}};
    EXPECT_EQ(json::encode(v), R"({"a":1,"b":[true,null]})");
    EXPECT_EQ(json::prettyPrint(v), "{\n  \"a\": 1,\n  \"b\": [\n    true,\n    null\n  ]\n}");
    // A lone E9 byte is not valid UTF-8. It is written as EF BF BD, the replacement character,
    // where the library's default dump would throw.
    nlohmann::json broken = std::string("caf\xe9");
    EXPECT_EQ(json::encode(broken), "\"caf\xef\xbf\xbd\"");
    EXPECT_NO_THROW(json::prettyPrint(broken));
}
