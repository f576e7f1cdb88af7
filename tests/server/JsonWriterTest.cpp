// The JSON writer against nlohmann's own dump: the same bytes for every value, hostile
// strings above all.
#include "server/JsonWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <random>

using nlohmann::json;
using qserver::appendJsonString;
using qserver::JsonWriter;

namespace {

std::string dumped(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string written(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

// Bytes as \xNN, so a failure shows what differs.
std::string shown(std::string_view bytes) {
    std::string out;
    // Room for a backslash, an x, two hex digits and the closing NUL.
    char hex[5];
    // Unsigned, because where plain char is signed a byte such as 0xC3 would be negative, fail the
    // range test for the wrong reason and print as FFFFFFC3, cut to fit the buffer.
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// Reports a mismatch without ending the test, so one run lists every input that differs. Both
// texts go through shown() because they may hold control bytes.
void expectSameAsNlohmann(std::string_view text) {
    const std::string mine = written(text), theirs = dumped(std::string(text));
    if (mine != theirs) {
        ADD_FAILURE() << "input " << shown(text) << ": wrote " << shown(mine) << ", nlohmann "
                      << shown(theirs);
    }
}

TEST(JsonWriter, StringsAreWrittenAsNlohmannWritesThem) {
    using namespace std::string_literals;
    // A plain literal ends at its first NUL when it becomes a std::string, so the NUL case needs
    // the s suffix to keep all four characters. Some literals are split in two because a hex
    // escape takes every hex digit after it: "\x82A" would be read as one escape.
    const std::string cases[] = {
        "",
        "Wash & Fold - Jane Smith",
        R"(say "hi")",
        R"(C:\path\to)",
        "a/b</script>",
        "\x7F",    // DEL is not escaped
        "\0nul"s,  // a NUL inside the text
        "line\nnext\r\ttab\b\f",
        "\x01\x1F\x1B",
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\xA7\xBA",  // é € and an emoji
        "\xEF\xBB\xBF"
        "bom and \xE2\x80\xA8 line separator",
        "\x80",      // a continuation byte alone
        "\xC0\xAF",  // an overlong '/'
        "\xC1\xBF",
        "\xE0\x80\x80",      // an overlong NUL
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\xF5\x80\x80\x80",
        "\xFF\xFE",
        "\xE2\x82",  // cut at the end
        "\xF0\x9F\xA7",
        "\xE2\x82"
        "A",             // cut before an ASCII letter
        "\xE2\xC3\xA9",  // cut before a valid sequence
        "\xF0\x9F\xA7\xBA\xF0\x9F",
        "\"\\\x80\n\xC3\xA9\xC3",
    };
    for (const std::string& text : cases) expectSameAsNlohmann(text);
}

TEST(JsonWriter, EveryShortByteStringIsWrittenAsNlohmannWritesIt) {
    // Every string of one and two bytes, and three-byte strings over bytes at the edges of
    // UTF-8's ranges, then random runs of them: each sequence rule meets every neighbour.
    std::string s;
    for (int a = 0; a < 256; ++a) {
        expectSameAsNlohmann(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b) {
            // Assigning a character list sets the length to two even when a byte is 0, which a C
            // string would cut short.
            s = {static_cast<char>(a), static_cast<char>(b)};
            expectSameAsNlohmann(s);
        }
    }
    // These 24 values include the quote and the backslash, and give 24 * 24 * 24 = 13824
    // three-byte strings below.
    const unsigned char edges[] = {0x00, 0x1F, 0x22, 0x41, 0x5C, 0x7F, 0x80, 0x8F,
                                   0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0,
                                   0xE1, 0xED, 0xEF, 0xF0, 0xF3, 0xF4, 0xF5, 0xFF};
    for (unsigned char a : edges)
        for (unsigned char b : edges)
            for (unsigned char c : edges) {
                s = {static_cast<char>(a), static_cast<char>(b), static_cast<char>(c)};
                expectSameAsNlohmann(s);
            }
    // A fixed seed, so a failing string comes up again on the next run of the same build.
    std::mt19937 random(32);
    // Both bounds are inclusive, hence the -1 for the last index.
    std::uniform_int_distribution<size_t> pick(0, sizeof edges - 1), length(4, 12);
    for (int i = 0; i < 5000; ++i) {
        s.resize(length(random));
        for (char& c : s) c = static_cast<char>(edges[pick(random)]);
        expectSameAsNlohmann(s);
    }
}

TEST(JsonWriter, NumbersAreWrittenAsNlohmannWritesThem) {
    // JSON has no NaN or infinity; nlohmann writes them as null, and the writer has to match.
    // Whole values keep their fraction, so 1.0 is written as 1.0 and not 1.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              9.45,
                              0.08,
                              0.1 + 0.2,
                              -12.5,
                              1e15,
                              1e16,
                              123456789012345.6,
                              1e-4,
                              1e-5,
                              5e-324,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity()};
    for (double d : doubles) {
        std::string out;
        JsonWriter(out).value(d);
        EXPECT_EQ(out, dumped(d)) << d;
    }
    // The minimum has no positive counterpart in int64_t, so a writer that simply negated it would
    // overflow.
    for (int64_t n : {int64_t{0}, int64_t{-7}, int64_t{1798812000},
                      std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
        std::string out;
        JsonWriter(out).value(n);
        EXPECT_EQ(out, dumped(n)) << n;
    }
}

TEST(JsonWriter, NestedValuesAreSeparatedAsNlohmannSeparatesThem) {
    std::string out;
    JsonWriter w(out);
    w.beginArray();
    w.beginObject().endObject();
    w.beginArray().endArray();
    w.beginObject().field("a", int64_t{1}).key("b").beginArray().value(true).null().endArray();
    w.key("c").beginObject().field("d", "x").endObject().field("e", false).endObject();
    // Raw text counts as an element too: it needs a comma before it and one before "last".
    w.raw(R"({"f":2.5})").value("last");
    w.endArray();
    // Parsing drops the layout of this literal. nlohmann's objects dump their keys in sorted
    // order, so the calls above must write a, b, c, e in that order to match.
    const json expected = json::parse(R"([{}, [], {"a": 1, "b": [true, null],
                                          "c": {"d": "x"}, "e": false}, {"f": 2.5}, "last"])");
    EXPECT_EQ(out, dumped(expected));
}

}  // namespace
