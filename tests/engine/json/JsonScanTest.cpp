// Where a value ends, 64 bytes at a time: strings and their escapes, brackets inside strings,
// and escapes and strings that run across the blocks' edges; the vector and the byte-by-byte
// classification always agree.
#include <gtest/gtest.h>

#include <string>

#include "engine/json/JsonScan.h"

namespace {

using namespace engine::json::scan;

void expectEnd(const std::string& text, std::size_t at, std::size_t expected) {
    SCOPED_TRACE(text);
    EXPECT_EQ(valueEnd(text, at), expected);
    EXPECT_EQ(valueEndBytewise(text, at), expected);
}

TEST(JsonScan, FindsTheEndOfEachKindOfValue) {
    struct Case {
        std::string text;
        std::size_t at, end;
    } cases[] = {
        {R"({"a":"}"} ,)", 0, 9},
        {R"([1,[2,{"b":[]}],3]])", 0, 18},
        {R"({"q":"\"}"},{})", 0, 11},          // an escaped quote stays inside
        {R"({"q":"\\"},{})", 0, 10},           // an escaped backslash does not escape the quote
        {R"({"q":"\\\"}"},{})", 0, 13},        // three: the quote is escaped
        {R"(["[", "]", "{", "}"] x)", 0, 20},  // brackets inside strings count for nothing
        {R"("a\"b" ,)", 0, 6},
        {"12.5e3 ,", 0, 6},
        {"true]", 0, 4},
        {"null}", 0, 4},
        {"x  [1]", 3, 6},
        {R"({"a":[1,2})", 0, kNone},
        {R"(["unclosed])", 0, kNone},
        {R"("\")", 0, kNone},
        {"", 0, kNone},
    };
    for (const Case& c : cases) expectEnd(c.text, c.at, c.end);
}

TEST(JsonScan, StringsAndEscapesAcrossTheBlocksEdges) {
    // A string whose escaped quote, escaped backslash or bracket falls on every place around
    // the first and second block edges.
    for (std::size_t fill = 40; fill < 150; ++fill) {
        const std::string pad(fill, 'a');
        for (const std::string inside : {R"(\"})", R"(\\)", "]", R"(\\\"[)"}) {
            const std::string value = "\"" + pad + inside + "\"";
            const std::string text = "{\"k\":" + value + ",\"n\":[{}]}" + ", {\"next\":1}";
            expectEnd(text, 0, text.find(", {\"next\""));
        }
        const std::string open = "[\"" + pad + "\\";  // ends inside an escape
        expectEnd(open, 0, kNone);
    }
}

}  // namespace
