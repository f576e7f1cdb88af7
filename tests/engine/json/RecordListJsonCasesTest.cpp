// The list reader takes JSON and nothing else, wherever in the reply a value sits: values that
// must be accepted, values that must be refused, and values where either outcome is JSON's own
// (y, n and i, in the manner of the usual parser test suites). Each value is put where a list
// reply carries values: a record's member that the list does not read, one that it reads, the
// root's other members, and an element of the list. nlohmann-json, the app's strict reader,
// judges the whole reply the same way (which keeps the table's labels honest), and what the
// list reads of an accepted reply is what nlohmann-json reads.
#include <gtest/gtest.h>

#include <string>

#include "engine/json/JsonRecords.h"

namespace {

using engine::json::RecordList;
using nlohmann::json;

enum class Verdict { accept, refuse, either };

struct Case {
    const char* name;
    std::string value;
    Verdict verdict;
};

std::string deep(int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']');
}

const Case kCases[] = {
    // Numbers.
    {"y number forms", "[0, -0, -1, 1.5, -1.5e+10, 0E0, 1E-2, 123e65, 0.1, -0.0]", Verdict::accept},
    {"y unsigned 64 bits", "18446744073709551615", Verdict::accept},
    {"n NaN", "NaN", Verdict::refuse},
    {"n NaN in a list", "[NaN]", Verdict::refuse},
    {"n Infinity", "[Infinity]", Verdict::refuse},
    {"n minus Infinity", "-Infinity", Verdict::refuse},
    {"n leading zero", "[01]", Verdict::refuse},
    {"n minus leading zero", "-01", Verdict::refuse},
    {"n point without digits after", "[1.]", Verdict::refuse},
    {"n point without digits before", "[.1]", Verdict::refuse},
    {"n plus sign", "+1", Verdict::refuse},
    {"n hexadecimal", "[0x1]", Verdict::refuse},
    {"n exponent without digits", "[1e+]", Verdict::refuse},
    {"n minus alone", "[-]", Verdict::refuse},
    {"n two points", "1.5.5", Verdict::refuse},
    {"n two minus signs", "--1", Verdict::refuse},
    {"i integer past 64 bits", "123456789012345678901234567890", Verdict::either},
    {"i huge exponent", "[1e400]", Verdict::either},
    {"i tiny exponent", "[-1e-400]", Verdict::either},
    // Words.
    {"y words", "[true, false, null]", Verdict::accept},
    {"n cut word", "[tru]", Verdict::refuse},
    {"n capital word", "True", Verdict::refuse},
    {"n cut null", "nul", Verdict::refuse},
    {"n word run on", "[nulll]", Verdict::refuse},
    {"n bare word", "undefined", Verdict::refuse},
    // Strings.
    {"y escapes", R"(["\"\\\/\b\f\n\r\t", "\u0000", "\u001f"])", Verdict::accept},
    {"y surrogate pair", R"("\uD834\uDD1E")", Verdict::accept},
    {"y raw UTF-8", "\"caf\xc3\xa9 \xe2\x82\xac \xf0\x9d\x84\x9e\"", Verdict::accept},
    {"y brackets inside a text", R"("}{][,:\"")", Verdict::accept},
    {"n single quotes", "['a']", Verdict::refuse},
    {"n unknown escape", R"(["\x"])", Verdict::refuse},
    {"n short unicode escape", R"(["\u12"])", Verdict::refuse},
    {"n raw tab", "[\"a\tb\"]", Verdict::refuse},
    {"n raw control byte", "[\"a\x01\"]", Verdict::refuse},
    {"n raw line feed", "\"a\nb\"", Verdict::refuse},
    {"n invalid UTF-8 byte", "[\"\xff\"]", Verdict::refuse},
    {"n cut UTF-8 sequence", "[\"\xc3\"]", Verdict::refuse},
    {"n overlong UTF-8", "[\"\xc0\xaf\"]", Verdict::refuse},
    {"n unclosed text", "[\"a", Verdict::refuse},
    {"i lone surrogate", R"(["\uD800"])", Verdict::either},
    {"i lone low surrogate", R"(["\uDFAA"])", Verdict::either},
    {"i UTF-8 encoded surrogate", "[\"\xed\xa0\x80\"]", Verdict::either},
    // Structure.
    {"y empty containers", R"([[], {}, [[]], {"a": []}])", Verdict::accept},
    {"y repeated key", R"({"a": 1, "a": 2})", Verdict::accept},
    {"y empty key", R"({"": 0})", Verdict::accept},
    {"y escaped key", R"({"\u006fk": "\u00e9"})", Verdict::accept},
    {"y spaces everywhere", " \t\r\n[ 1 , { \"a\" : [ ] } ]\n ", Verdict::accept},
    {"y deep within the limit", deep(500), Verdict::accept},
    {"n trailing comma in a list", "[1,]", Verdict::refuse},
    {"n leading comma", "[,1]", Verdict::refuse},
    {"n double comma", "[1,,2]", Verdict::refuse},
    {"n trailing comma in an object", R"({"a":1,})", Verdict::refuse},
    {"n key without value", R"({"a"})", Verdict::refuse},
    {"n key without colon", R"({"a" 1})", Verdict::refuse},
    {"n bare key", "{a:1}", Verdict::refuse},
    {"n number key", "{1:1}", Verdict::refuse},
    {"n missing comma", "[1 2]", Verdict::refuse},
    {"n extra close", "[1]]", Verdict::refuse},
    {"n mismatched close", "[1}", Verdict::refuse},
    {"n object closed twice", "{}}", Verdict::refuse},
    {"n unclosed list", "[1", Verdict::refuse},
    {"n unclosed object", R"({"a":)", Verdict::refuse},
    {"n words after a value", "[1]x", Verdict::refuse},
    {"n comment", "[1 /* note */]", Verdict::refuse},
    {"n line comment", "[1] // note", Verdict::refuse},
    {"n nothing", "", Verdict::refuse},
    {"n space only", " ", Verdict::refuse},
    {"n NUL byte outside texts", std::string("[1\0]", 4), Verdict::refuse},
    {"n form feed as space", "[\f1]", Verdict::refuse},
    {"i deeper than the fast reader goes", deep(1100), Verdict::either},
};

// The places of a list reply where a value can sit. The list reads record 0's "order_id" and,
// through a pointer, its customer's name.
struct Place {
    const char* name;
    const char* before;
    const char* after;
};

const Place kPlaces[] = {
    {"an unread member", R"({"status":"ok","result":[{"order_id":1,"note":)", "}]}"},
    {"a read member", R"({"status":"ok","result":[{"order_id":)", "}]}"},
    {"a member read by pointer", R"({"status":"ok","result":[{"order_id":1,"customer":{"name":)",
     "}}]}"},
    {"a root member", R"({"status":"ok","extra":)", R"(,"result":[{"order_id":1}]})"},
    {"an element", R"({"status":"ok","result":[{"order_id":1},)", "]}"},
};

TEST(RecordList, TakesJsonAndNothingElseWhereverTheValueSits) {
    for (const Place& place : kPlaces) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + " as " + place.name);
            const std::string text = place.before + c.value + place.after;
            const json strict = json::parse(text, nullptr, false);
            auto list = RecordList::read(text, "result", {"order_id", "/customer/name"});
            if (c.verdict != Verdict::either) {
                EXPECT_EQ(strict.is_discarded(), c.verdict == Verdict::refuse);
                EXPECT_EQ(static_cast<bool>(list), c.verdict == Verdict::accept);
            }
            if (!list) continue;
            // Whatever is taken is read as the strict reader reads it.
            EXPECT_FALSE(strict.is_discarded());
            if (strict.is_discarded()) continue;
            const json& records = strict["result"];
            std::size_t objects = 0;
            for (const json& r : records) objects += r.is_object() ? 1 : 0;
            EXPECT_EQ(list->size(), objects);
            if (list->size() != objects) continue;
            EXPECT_EQ(list->rootMember("status"), "ok");
            EXPECT_EQ(list->rootMember("extra"), strict.value("extra", json()));
            EXPECT_EQ(list->record(0), records[0]);
            EXPECT_EQ(list->member(0, 0).dump(), records[0]["order_id"].dump());
            const json::json_pointer name("/customer/name");
            EXPECT_EQ(list->member(0, 1).dump(),
                      records[0].contains(name) ? records[0][name].dump() : "null");
        }
    }
}

}  // namespace
