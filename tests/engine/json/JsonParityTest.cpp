// The fast reader must give what nlohmann-json's own parser gives, kinds of numbers included.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/json/Json.h"

TEST(JsonDecode, GivesTheSameTreeAsTheLibraryParser) {
    const std::string texts[] = {
        R"({"status":"ok","result":[{"order_id":12,"total":42.75,"rush":false,"promo":null}]})",
        R"({"a":1,"a":2})",                                     // a repeated key keeps the last
        R"([0, -1, 18446744073709551615, 1e3, 2.5e-3, -0.0])",  // unsigned, signed, doubles
        R"(["caf\u00e9", "line\nbreak", "\ud83d\ude00", ""])",
        R"(  {"nested": {"deep": [[[]]], "empty": {}}}  )",
        R"(123456789012345678901234567890)",  // too big for 64 bits: a double, as the library does
        R"("just a text")",
    };
    for (const auto& text : texts) {
        const auto decoded = engine::json::decode(text);
        ASSERT_TRUE(decoded.ok) << text;
        const auto expected = nlohmann::json::parse(text);
        EXPECT_EQ(decoded.value, expected) << text;
        EXPECT_EQ(decoded.value.dump(), expected.dump()) << text;
    }
    const auto zero = engine::json::decode("[5]");
    EXPECT_TRUE(zero.value[0].is_number_unsigned());
    EXPECT_TRUE(engine::json::decode("[-5]").value[0].is_number_integer());
}

TEST(JsonDecode, RefusesWhatTheLibraryRefuses) {
    for (const std::string text : {"", "{", "[1,]", "{'a':1}", "nul", "[1] [2]", "\"\xff\""}) {
        const auto decoded = engine::json::decode(text);
        EXPECT_FALSE(decoded.ok) << text;
        EXPECT_FALSE(decoded.error.empty()) << text;
        EXPECT_TRUE(decoded.value.is_null());
    }
}
