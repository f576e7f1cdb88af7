/*
 * Checks how URLs are matched against patterns, and how a matching row answers a request in place
 * of the network. Rows sit in data_obj["requests_data"], and a row's tag names another data_obj
 * key that holds the reply text. The corrector is one shared instance that has to read this data
 * at each call, since a test changes it between calls.
 */
#include "Services/RequestCorrector.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "_support/ServicesFixture.h"

using nlohmann::json;

namespace {

TEST(RequestCorrectorPattern, DotIsAnyCharacterAndPercentEscapes) {
    struct Case {
        std::string pattern, text;
        bool found;
    };
    // A pattern may match anywhere in the text, so "orders/view" is also found in ".../viewer".
    // "%." matches only a real dot, "%%" a single percent sign ("a%%b" finds "a%b" inside
    // "xa%by"), and a percent sign that ends the pattern stands for itself.
    const std::vector<Case> cases = {
        {"orders/view", "http://h/api/v1/orders/view", true},
        {"orders/view", "http://h/api/v1/orders/viewer", true},
        {"orders.view", "http://h/orders/view", true},
        {"orders.view", "http://h/ordersXview", true},
        {"orders%.view", "http://h/ordersXview", false},
        {"orders%.view", "http://h/orders.view", true},
        {"a%%b", "xa%by", true},
        {"users/me", "http://h/api/v1/users/login", false},
        {"", "anything", true},
        {"longer than the text", "short", false},
        {"end%", "the end%", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(patternFound(c.pattern, c.text), c.found) << c.pattern << " in " << c.text;
    }
}

class Corrector : public svctest::ResponderTest {
  protected:
    RequestCorrector& corrector = RequestCorrector::getInstance();
};

TEST_F(Corrector, FirstMatchingRowOfTheMethodWins) {
    // The string and the row with a numeric url must be passed over without ending the search.
    data_obj["requests_data"] = json::array({
        "not a row",
        {{"action", "POST"}, {"url", 5}, {"tag", "x"}},
        {{"action", "POST"}, {"url", "orders/view"}, {"tag", "first"}},
        {{"action", "POST"}, {"url", "orders"}, {"tag", "second"}},
        {{"action", "GET"}, {"url", "orders/all"}, {"tag", "missing"}},
        {{"action", "GET"}, {"url", "clients"}, {"tag", "numeric"}},
    });
    data_obj["first"] = "one";
    data_obj["second"] = "two";
    data_obj["numeric"] = 12;
    // This URL fits both "orders/view" and "orders", so row order decides; "orders/all" fits only
    // the second.
    EXPECT_EQ(corrector.tryCorrect("http://h/api/v1/orders/view", "POST"), "one");
    EXPECT_EQ(corrector.tryCorrect("http://h/api/v1/orders/all", "POST"), "two");
    EXPECT_EQ(corrector.tryCorrect("http://h/api/v1/orders/view", "GET"), std::nullopt);
    // The row matches, but data_obj has no "missing" key; below, the tag leads to 12, which is not
    // a string. Both count as no correction.
    EXPECT_EQ(corrector.tryCorrect("http://h/api/v1/orders/all", "GET"), std::nullopt);
    EXPECT_EQ(corrector.tryCorrect("http://h/clients", "GET"), std::nullopt);
    data_obj["requests_data"] = "not a list";
    EXPECT_EQ(corrector.tryCorrect("http://h/api/v1/orders/view", "POST"), std::nullopt);
    EXPECT_EQ(&corrector, &RequestCorrector::getInstance());
}

TEST_F(Corrector, DispatchAnswersCannedRepliesBeforeItReturns) {
    data_obj["requests_data"] =
        json::array({{{"action", "GET"}, {"url", "getAllGlobals"}, {"tag", "g"}}});
    data_obj["g"] = "[{}]";
    std::vector<engine::net::Event> events;
    auto listener = [&](const engine::net::Event& e) { events.push_back(e); };
    // No id comes back because nothing is sent, and the event is checked without settling the
    // loop.
    EXPECT_EQ(corrector.dispatchRequest("http://h/api/global/getAllGlobals.php", "GET", listener),
              std::nullopt);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].isError);
    EXPECT_EQ(events[0].response, "[{}]");

    EXPECT_EQ(RequestCorrector::Params{}.timeout, 10);
    DispatchParams params;
    params.headers = {{"X", "1"}};
    params.body = "a=b";
    std::optional<engine::net::RequestId> id =
        corrector.dispatchRequest("http://127.0.0.1:9/other", "POST", listener, params);
    EXPECT_TRUE(id);
    // Still only the canned event: a request that is really sent gets its reply when the loop
    // runs.
    EXPECT_EQ(events.size(), 1u);
    settle();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].body, "a=b");
    EXPECT_EQ(sent[0].headers.at("X"), "1");
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
