// The shared byte-level helpers: ASCII case, hexadecimal digits, percent escapes and form pairs.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/AsciiText.h"

using namespace engine::text;

TEST(AsciiText, CaseChangesOnlyAsciiLetters) {
    EXPECT_EQ(toLowerAscii("Mailto:ABC-xyz 09"), "mailto:abc-xyz 09");
    EXPECT_EQ(toUpperAscii("vellomar.example"), "VELLOMAR.EXAMPLE");
    // In UTF-8 "É" is C3 89 and "é" is C3 A9. Lower-casing by Unicode rules would turn 89 into A9;
    // here bytes above 7F pass unchanged.
    EXPECT_EQ(toLowerAscii("\xC3\x89t\xC3\xA9"), "\xC3\x89t\xC3\xA9");  // "Été" keeps its bytes
    EXPECT_TRUE(equalsIgnoringAsciiCase("Content-Type", "content-TYPE"));
    // One letter short: a matching beginning is not enough.
    EXPECT_FALSE(equalsIgnoringAsciiCase("Content-Type", "Content-Typ"));
}

TEST(AsciiText, HexDigitsAndEscapes) {
    // Both cases give 10 to 15, and -1 marks a character that is no digit, with "g" and "G" just
    // past the end.
    const std::pair<char, int> digits[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'F', 15},
                                           {'g', -1}, {'G', -1}, {' ', -1}, {'%', -1}};
    for (const auto& [c, v] : digits) EXPECT_EQ(hexDigitValue(c), v) << c;
    std::string out;
    // Unsigned, as 0xE9 does not fit a signed char. The newline becomes %0A, with its leading
    // zero.
    const unsigned char bytes[] = {'&', ' ', '\n', 0xE9};
    for (unsigned char c : bytes) appendPercentEscape(out, c);
    EXPECT_EQ(out, "%26%20%0A%E9");
}

TEST(AsciiText, FormDecodingKeepsWhatIsNoEscape) {
    // A percent sign without two hexadecimal digits after it stays as written, and so does what
    // follows.
    const std::pair<const char*, const char*> cases[] = {
        {"a+b%26c", "a b&c"},       {"%41%62", "Ab"},
        {"100%", "100%"},           {"%2", "%2"},
        {"%zz1", "%zz1"},           {"", ""},
        {"pass%77ord", "password"}, {"%E2%82%AC", "\xE2\x82\xAC"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(formDecode(in), want) << in;
}

TEST(AsciiText, FormPairsAsWritten) {
    std::vector<std::pair<std::string, std::string>> pairs;
    // Values are handed over undecoded, so "x%3Dy" keeps its escape. The "&" at the end yields one
    // more, empty pair.
    forEachFormPair("a=1&b&c=x%3Dy&=v&",
                    [&](std::string_view k, std::string_view v) { pairs.emplace_back(k, v); });
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{
                         {"a", "1"}, {"b", ""}, {"c", "x%3Dy"}, {"", "v"}, {"", ""}}));
}
