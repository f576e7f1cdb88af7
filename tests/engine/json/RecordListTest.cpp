// A long list reply read by locating its records: members by name and by pointer, the root's
// other members, whole records on demand, and texts that are not what they seem.
#include <gtest/gtest.h>

#include "engine/json/JsonRecords.h"

namespace {

using engine::json::RecordList;
using nlohmann::json;

TEST(RecordList, MembersByNameAndPointerAndTheRestOnDemand) {
    const std::string text = R"({"status":"ok", "count": 3, "meta": {"page": [0, 1]},
        "result": [
          {"order_id": 1, "customer": {"firstname": "Jane", "tags": ["a"]}, "x": "\u00e9\"q"},
          "not a record", 7, [1, 2],
          {"customer": "Jane", "order_id": 2},
          {"order_id": 3, "order_id": 4}
        ], "message": "fine"})";
    auto list = RecordList::read(text, "result", {"order_id", "/customer/firstname", "missing"});
    ASSERT_TRUE(list);
    EXPECT_EQ(list->rootMember("status"), "ok");
    EXPECT_EQ(list->rootMember("count"), 3);
    EXPECT_EQ(list->rootMember("meta"), json::parse(R"({"page":[0,1]})"));
    EXPECT_EQ(list->rootMember("message"), "fine");
    EXPECT_TRUE(list->rootMember("nothing").is_null());
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(list->member(0, 0), 1);
    EXPECT_EQ(list->member(0, 1), "Jane");
    EXPECT_TRUE(list->member(0, 2).is_null());
    EXPECT_EQ(list->member(1, 0), 2);
    EXPECT_TRUE(list->member(1, 1).is_null());  // the pointer meets a text, not a record
    EXPECT_EQ(list->member(2, 0), 4);           // a repeated key keeps its last value
    EXPECT_EQ(list->record(0)["x"], "\u00e9\"q");
    EXPECT_EQ(list->record(0)["customer"]["tags"], json::array({"a"}));
    EXPECT_TRUE(list->record(3).is_null());
}

TEST(RecordList, TextsThatAreNoObjectOrAreBrokenReadAsNothing) {
    struct Case {
        const char* text;
        bool read;
        std::size_t size;
    } cases[] = {
        {R"({"status":"ok"})", true, 0},
        {R"({"result":{"order_id":1}})", true, 0},
        {R"({"result":[]})", true, 0},
        {R"([{"order_id":1}])", false, 0},
        {R"("just text")", false, 0},
        {R"({"result":[{"order_id":1}]} trailing)", false, 0},
        {R"({"result":[{"order_id":1},)", false, 0},
        {R"({"result":[{"order_id":1}]})", true, 1},
        {R"({"result":[{"order_id":nul}]})", false, 0},
        {R"({"result":[{"order_id":null"}]})", false, 0},
        {R"({"result":[{"unread":nul,"order_id":1}]})", false, 0},  // unread, still checked
        {"", false, 0},
        // A byte order mark goes through at the start, as decode() lets it, and nowhere else.
        {"\xEF\xBB\xBF{\"result\":[{\"order_id\":1}]}", true, 1},
        {"{\"result\":\xEF\xBB\xBF[{\"order_id\":1}]}", false, 0},
    };
    for (const Case& c : cases) {
        auto list = RecordList::read(c.text, "result", {"order_id"});
        EXPECT_EQ(static_cast<bool>(list), c.read) << c.text;
        if (list) {
            EXPECT_EQ(list->size(), c.size) << c.text;
        }
    }
}

// Every member and record as nlohmann-json reads the same text (its pointers included).
TEST(RecordList, ReadsEveryRecordAsTheWholeTreeWould) {
    const char* const texts[] = {
        R"({"result":[{"a":1,"b":{"c":"x"}},{"b":{"c":"y"},"b":{"d":2}}]})",
        R"({"result":[ {"a" : -3 , "b" : [ {"c" : "}{,]" } ] }  ,  {"a":1.5e3}  ] })",
        R"({"result":[{"\u0061":"escaped name","a/b":{"~":true},"b":null}]})",
        R"({"result":[{"a":18446744073709551615,"b":{"c":[1,{"d":"\"q\\"}]}},{}]})",
        R"({"result":[{"a":"\u00e9","b":"text, not a record"}],"after":[1]})",
    };
    const std::vector<std::string> keys = {"a", "b", "/b/c", "/b/d", "/a~1b/~0", "/b/c/1/d"};
    for (const char* text : texts) {
        const json tree = json::parse(text);
        auto list = RecordList::read(text, "result", keys);
        ASSERT_TRUE(list) << text;
        const json& records = tree["result"];
        ASSERT_EQ(list->size(), records.size()) << text;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(list->record(i), records[i]) << text << " record " << i;
            for (std::size_t k = 0; k < keys.size(); ++k) {
                const json::json_pointer pointer(keys[k][0] == '/' ? keys[k] : "/" + keys[k]);
                const json expected = records[i].contains(pointer) ? records[i][pointer] : json();
                EXPECT_EQ(list->member(i, k), expected)
                    << text << " record " << i << " " << keys[k];
            }
        }
    }
}

// A long list is parsed by several threads, each a share of its elements: the records still
// come in the server's order, and a broken element in any share refuses the reply.
TEST(RecordList, ALongListReadInSharesIsReadAsAWhole) {
    json records = json::array();
    for (int i = 0; i < 4000; ++i) {
        if (i % 997 == 5) records.push_back("not a record");
        json r = {{"order_id", i},
                  {"name", "Order " + std::to_string(i)},
                  {"customer", {{"firstname", "Jane"}, {"tags", {i, i + 1}}}},
                  {"note", std::string(120, 'x')}};
        records.push_back(std::move(r));
    }
    std::string text = json{{"status", "ok"}, {"result", records}}.dump();
    // One record only the slow reader holds (a number past 64 bits), late in the list.
    const std::string late = R"("order_id":3990})";
    text.replace(text.find(late), late.size(),
                 R"("order_id":3990,"big":123456789012345678901234567890})");
    ASSERT_GT(text.size(), 512u * 1024);
    const json tree = json::parse(text);
    auto list = RecordList::read(text, "result", {"order_id", "/customer/tags/1", "big"});
    ASSERT_TRUE(list);
    std::size_t i = 0;
    for (const json& r : tree["result"]) {
        if (!r.is_object()) continue;
        ASSERT_LT(i, list->size());
        EXPECT_EQ(list->member(i, 0), r["order_id"]);
        EXPECT_EQ(list->member(i, 1), r["customer"]["tags"][1]);
        EXPECT_EQ(list->member(i, 2), r.value("big", json()));
        ++i;
    }
    EXPECT_EQ(list->size(), i);
    EXPECT_EQ(list->record(3990), tree["result"][3994]);
    // Broken at the start, in the middle or at the end: refused whichever thread meets it.
    for (const std::string id : {"1", "2000", "3999"}) {
        const std::string at = R"("order_id":)" + id + "}";
        std::string broken = text;
        broken.replace(broken.find(at), at.size(), R"("order_id":)" + id + R"(,"x":[1,]})");
        EXPECT_FALSE(RecordList::read(broken, "result", {"order_id"})) << id;
    }
}

}  // namespace
