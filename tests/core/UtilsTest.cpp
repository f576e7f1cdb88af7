/*
 * Pins down the general helpers: list and map handling, callbacks with bound arguments, alert
 * callbacks, colours, URL encoding, month lengths, hashes and dotted paths. Inputs are mostly
 * literals compared with exact results, with empty, malformed and out-of-range ones among them.
 * Several list helpers accept both vectors and JSON and are tried with both. The tests share no
 * data of their own; the last one uses the process-wide log capture, which has to be started
 * before p() and stopped afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Utils.h"
#include "engine/core/Log.h"

namespace {

using nlohmann::json;
using Vec = std::vector<int>;

TEST(UtilsLists, FindAndFindAll) {
    const Vec v = {1, 4, 6, 7};
    // Both 4 and 6 are even; find stops at the first. No match gives nullopt, not a default value.
    EXPECT_EQ(Utils::find(v, [](int x) { return x % 2 == 0; }), 4);
    EXPECT_EQ(Utils::find(v, [](int x) { return x > 9; }), std::nullopt);
    EXPECT_EQ(Utils::findAll(v, [](int x) { return x % 2 == 0; }), Vec({4, 6}));

    const json list = {{{"id", 1}}, {{"id", 2}}, {{"id", 3}}};
    auto found = Utils::find(list, [](const json& e) { return e["id"] == 2; });
    ASSERT_TRUE(found);
    EXPECT_EQ((*found)["id"], 2);
    EXPECT_EQ(Utils::findAll(list, [](const json& e) { return e["id"] != 2; }).size(), 2u);
    // No match still has to give an empty array, because a default-constructed json is null and
    // would fail callers that expect a list.
    EXPECT_TRUE(Utils::findAll(list, [](const json&) { return false; }).is_array());
}

TEST(UtilsLists, FilterRemovesMatchesVisitingFromTheEnd) {
    Vec v = {1, 2, 3, 4, 5};
    Vec visited;
    // The predicate says what to remove, not what to keep. Going from the end, an erased item
    // shifts only those already visited, so 5, 3 and 1 go without any item being skipped.
    Utils::filter(v, [&](int x) {
        visited.push_back(x);
        return x % 2 == 1;
    });
    EXPECT_EQ(v, Vec({2, 4}));
    EXPECT_EQ(visited, Vec({5, 4, 3, 2, 1}));

    json list = {1, 2, 3};
    Utils::filter(list, [](const json&) { return true; });
    EXPECT_EQ(list, json::array());
    // A text and a value in double braces make a JSON object, not a list, so filter leaves it
    // alone even though the predicate accepts everything.
    json notAList = {{"a", 1}};
    Utils::filter(notAList, [](const json&) { return true; });
    EXPECT_EQ(notAList.size(), 1u);
}

TEST(UtilsLists, EachReshapeAndGenerate) {
    Vec v = {1, 2};
    Utils::performOnEach(v, [](int& x) { x *= 10; });
    EXPECT_EQ(v, Vec({10, 20}));

    json map = {{"a", 1}, {"b", 2}};
    // The callback's result replaces the value under the same key: "a" with 1 becomes "a1".
    Utils::reshapeMap(map, [](const std::string& k, const json& value) {
        return k + std::to_string(value.get<int>());
    });
    EXPECT_EQ(map, json({{"a", "a1"}, {"b", "b2"}}));

    // Counting starts at 1, not 0, so three items give 1, 4 and 9.
    EXPECT_EQ(Utils::generateDataset(3, [](int i) { return i * i; }), Vec({1, 4, 9}));
    EXPECT_EQ(Utils::generateDataset(0, [](int i) { return i; }), Vec());
    const std::vector<std::string> words = {"a", "bc"};
    EXPECT_EQ(Utils::generateDataset(words, [](const std::string& s) { return s.size(); }),
              std::vector<size_t>({1, 2}));
}

TEST(UtilsLists, ReverseMapCopyAndReverse) {
    // Each text value becomes a key. A list gives one entry per text, so n1 and n2 both lead back
    // to "names"; the numbers 5 and 3 cannot be keys and are dropped.
    const json map = {{"zip", "zipcode"}, {"names", {"n1", "n2", 5}}, {"num", 3}};
    EXPECT_EQ(Utils::reverseMap(map), json({{"zipcode", "zip"}, {"n1", "names"}, {"n2", "names"}}));
    EXPECT_EQ(Utils::reverseMap(json::array()), json::object());

    EXPECT_EQ(Utils::getReversedTable(Vec({1, 2, 3})), Vec({3, 2, 1}));
    EXPECT_EQ(Utils::copy(Vec({1}), Vec(), Vec({2, 3})), Vec({1, 2, 3}));
    // A null inside a list is an element like the others and must survive the joining.
    EXPECT_EQ(Utils::copy(json({1, nullptr}), json({2})), json({1, nullptr, 2}));
    json original = {{"a", {1}}};
    json copied = Utils::copyMap(original);
    copied["b"] = 2;
    EXPECT_FALSE(original.contains("b"));
}

TEST(UtilsLists, FindInStringAndIfOperator) {
    EXPECT_EQ(Utils::findInString("ab3c", [](char c) { return c >= '0' && c <= '9'; }), '3');
    EXPECT_EQ(Utils::findInString("abc", [](char c) { return c == 'z'; }), std::nullopt);
    // Both values are evaluated before the call, unlike with the ?: operator, so neither may
    // depend on the condition having been checked.
    EXPECT_EQ(Utils::ifoperator(true, std::string("a"), std::string("b")), "a");
    EXPECT_EQ(Utils::ifoperator(false, 1, 2), 2);
}

TEST(UtilsCallbacks, BoundArguments) {
    auto join = [](const std::string& a, const std::string& b, const std::string& c) {
        return a + b + c;
    };
    // getCallback ignores what it is called with.
    auto fixed = Utils::getCallback(join, std::string("x"), std::string("y"), std::string("z"));
    EXPECT_EQ(fixed(), "xyz");
    EXPECT_EQ(fixed(1, "ignored"), "xyz");
    int calls = 0;
    auto none = Utils::getCallback([&calls] { ++calls; });
    none(42);
    EXPECT_EQ(calls, 1);

    // getInjectableCallback appends the call's arguments after the bound ones.
    auto injected = Utils::getInjectableCallback(join, std::string("x"));
    EXPECT_EQ(injected(std::string("1"), std::string("2")), "x12");
    // Storing it in a std::function fixes the argument types, so the literals arrive as
    // std::string.
    std::function<std::string(std::string, std::string)> asFunction = injected;
    EXPECT_EQ(asFunction("a", "b"), "xab");

    // The step changes the accumulator in place and returns nothing; the wrapper returns the
    // accumulator, so it fits a loop that assigns the result each time.
    auto reducer = Utils::getReduceCallback([](std::vector<int>& acc, int v) { acc.push_back(v); });
    std::vector<int> acc;
    for (int v : {3, 1}) acc = reducer(acc, v);
    EXPECT_EQ(acc, Vec({3, 1}));
}

TEST(UtilsCallbacks, AlertCallbacks) {
    int pressed = 0;
    auto onSecond = Utils::getAlertCallback(2, [&] { ++pressed; });
    onSecond({engine::AlertAction::Clicked, 1});
    // The index alone is not enough: a cancelled alert that carries the awaited 2 must not count
    // as a press.
    onSecond({engine::AlertAction::Cancelled, 2});
    EXPECT_EQ(pressed, 0);
    onSecond({engine::AlertAction::Clicked, 2});
    EXPECT_EQ(pressed, 1);

    std::vector<int> seen;
    // The keys are button indexes written as text, so button 3 finds "3" and adds 300.
    auto mapped = Utils::getAlertMapedCallback({
        {"1", [&](const Utils::AlertEvent& e) { seen.push_back(e.index * 10); }},
        {"3", [&](const Utils::AlertEvent& e) { seen.push_back(e.index * 100); }},
    });
    mapped({engine::AlertAction::Clicked, 1});
    mapped({engine::AlertAction::Clicked, 2});  // no entry: nothing
    mapped({engine::AlertAction::Cancelled, 3});
    mapped({engine::AlertAction::Clicked, 3});
    EXPECT_EQ(seen, Vec({10, 300}));
}

TEST(UtilsColours, HexToDec) {
    EXPECT_EQ(Utils::HEXtoDEC("FF"), 255);
    EXPECT_EQ(Utils::HEXtoDEC("ff"), 255);
    EXPECT_EQ(Utils::HEXtoDEC("10"), 16);
    EXPECT_EQ(Utils::HEXtoDEC(""), 0);
    // "G" simply continues after F, which is 15. Callers have to check the digits themselves.
    EXPECT_EQ(Utils::HEXtoDEC("G"), 16);  // no validation
}

TEST(UtilsColours, GetRGBcolor) {
    using C = std::vector<double>;
    struct Case {
        const char* hex;
        C expected;
    };
    // Text that cannot be read gives three zeros without an alpha, so index 3 may be used only
    // after a size check. Eight digits carry the alpha, where 80 is 128 of 255; with seven, the
    // odd last digit is ignored and alpha stays 1.
    const Case cases[] = {
        {"#FF0000", {1, 0, 0, 1}},
        {"#00FF0080", {0, 1, 0, 128.0 / 255}},
        {"0x0077FF", {0, 119.0 / 255, 1, 1}},
        {"#ec3f5c", {236.0 / 255, 63.0 / 255, 92.0 / 255, 1}},
        {"#1234567", {0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0, 1}},
        {"#FFF", {0, 0, 0}},
        {"red", {0, 0, 0}},
        {"#", {0, 0, 0}},
        {"", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const C got = Utils::getRGBcolor(c.hex);
        // Stops here on a size mismatch, since the loop below indexes both lists by the size of
        // one.
        ASSERT_EQ(got.size(), c.expected.size()) << c.hex;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.expected[i]) << c.hex;
    }
    EXPECT_DOUBLE_EQ(Utils::getRGBcolor("#FF0000", 0.5)[3], 0.5);
}

TEST(UtilsEncoding, PercentAndFormEncoding) {
    struct Case {
        const char* text;
        const char* percent;
        const char* form;
    };
    // The two encodings differ only in the space, %20 against +. A lone newline becomes the pair
    // %0D%0A, the marks -_.~ are escaped as well, and text beyond ASCII is escaped byte by byte.
    const Case cases[] = {
        {"a b&c", "a%20b%26c", "a+b%26c"},
        {"line\nnext", "line%0D%0Anext", "line%0D%0Anext"},
        {"-_.~", "%2D%5F%2E%7E", "%2D%5F%2E%7E"},
        {"\xC3\xA9", "%C3%A9", "%C3%A9"},
        {"", "", ""},
        {"Abc123", "Abc123", "Abc123"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::encodeURL(c.text), c.percent) << c.text;
        EXPECT_EQ(urlEncode(c.text), c.form) << c.text;
    }
    EXPECT_EQ(Utils::mailtoAddress("a@b.c", "Hi there", ""),
              "mailto:a@b.c?subject=Hi%20there&body=");
    EXPECT_EQ(Utils::telAddress("+1 555"), "tel:%2B1%20555");
    EXPECT_EQ(Utils::smsAddress("555"), "sms:555");
}

TEST(UtilsCalendar, DaysInMonth) {
    struct Case {
        int year, month, days;
    };
    // 1900 is divisible by 100 but not by 400, so February has 28 days, while 2000 has 29. Months
    // outside 1 to 12 give 0.
    const Case cases[] = {
        {2000, 2, 29},  {2024, 2, 29},  {1900, 2, 28},  {2023, 2, 28}, {2023, 1, 31},
        {2023, 4, 30},  {2023, 6, 30},  {2023, 7, 31},  {2023, 8, 31}, {2023, 9, 30},
        {2023, 10, 31}, {2023, 11, 30}, {2023, 12, 31}, {2023, 0, 0},  {2023, 13, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getDaysNumber(c.year, c.month), c.days) << c.year << "-" << c.month;
    }
}

TEST(UtilsMisc, HashPathsAndLog) {
    EXPECT_EQ(getHash("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(getHash(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(getDirPath("src.ui.order.OrderView"), "src.ui.order");
    EXPECT_EQ(getDirPath("main"), "");
    EXPECT_EQ(getParentDir("src.ui.order.OrderView"), "src.ui.order");
    // The second argument is the number of trailing parts to drop. Asking for more than there are
    // gives an empty text.
    EXPECT_EQ(getParentDir("src.ui.order.OrderView", 2), "src.ui");
    EXPECT_EQ(getParentDir("a.b", 5), "");
    EXPECT_EQ(bool_to_number(true), 1);
    EXPECT_EQ(bool_to_number(false), 0);
    // Only A to Z are lowered; the two bytes of the accented capital must stay as they are, or the
    // UTF-8 would break.
    EXPECT_EQ(toLowerAscii("AbC-\xC3\x89"), "abc-\xC3\x89");

    engine::log::startCapture();
    p(json{{"order_id", 5}});
    ASSERT_EQ(engine::log::captured().size(), 1u);
    // The value is indented by two spaces and logged as one entry, although it spans three lines.
    EXPECT_EQ(engine::log::captured()[0], "{\n  \"order_id\": 5\n}");
    // By default nlohmann's dump() throws on invalid UTF-8, so p() must not let that reach a
    // caller who only wants to log.
    p(json("\xff"));  // invalid UTF-8 is logged, not thrown
    EXPECT_EQ(engine::log::captured().size(), 2u);
    engine::log::stopCapture();
}

}  // namespace
