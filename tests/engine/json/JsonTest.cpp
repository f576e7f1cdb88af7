/*
 * Checks that decode() reports bad text in its result, with ok false, an error text and a null
 * value, and that both encoders write exact text and do not throw on bytes that are not UTF-8.
 */
#include "engine/json/Json.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

TEST(Json, DecodeReportsBadTextAsAValue) {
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
    nlohmann::json broken = std::string("caf\xe9");
    // The byte E9 opens a three-byte UTF-8 sequence that never continues, so it comes out as EF BF
    // BD, the encoding of U+FFFD.
    EXPECT_EQ(json::encode(broken), "\"caf\xef\xbf\xbd\"");
    EXPECT_NO_THROW(json::prettyPrint(broken));
}
