// Pieces of the server that are easier to pin down directly than through HTTP.
#include <gtest/gtest.h>

#include "server/Api.h"
#include "server/Faults.h"
#include "server/Form.h"
#include "server/Png.h"

namespace {

// Calls the server's parsers, fault injector and PNG writer in-process, with no socket in between.
// The number and fault parsers hand back an empty optional for text they refuse, so near misses
// are tried beside good values. A parsed fault plan goes into a FaultInjector, whose decide()
// takes a request path and can use up the plan's budget, so the order of calls on one injector
// matters.
TEST(ServerForm, DecodesPercentAndPlusAndKeepsStrayPercents) {
    struct Case {
        std::string in, out;
    } cases[] = {{"a%20b%2Dc", "a b-c"}, {"a+b", "a b"},     {"100%", "100%"},
                 {"%zz", "%zz"},         {"%e2%82%AC", "€"}, {"line%0D%0Anext", "line\r\nnext"}};
    for (const Case& c : cases) EXPECT_EQ(qserver::formDecode(c.in), c.out) << c.in;
    // The repeated order_id keeps its first value, 12 and not 13.
    qserver::Fields f = qserver::parseForm("order_id=12&send_notification=&flag&order_id=13&=x");
    EXPECT_EQ(f["order_id"], "12");
    EXPECT_EQ(f["send_notification"], "");
    EXPECT_EQ(f["flag"], "");
    EXPECT_TRUE(qserver::parseForm("").empty());
}

TEST(ServerNumbers, WholeAndDecimalParsingIsStrict) {
    EXPECT_EQ(qserver::parseWhole("42"), 42);
    EXPECT_EQ(qserver::parseWhole("-7"), -7);
    // The last entry has twenty digits and exceeds even an unsigned 64-bit integer, so it must be
    // refused, not clamped.
    for (const char* bad : {"", "4.0", "4x", " 4", "0x10", "99999999999999999999"}) {
        EXPECT_FALSE(qserver::parseWhole(bad).has_value()) << bad;
    }
    EXPECT_EQ(qserver::parseNumber("2.25"), 2.25);
    // strtod would take nan, inf, the hex float 0x1p3 and a leading space, so the accepted grammar
    // is narrower. 1e999 is well formed but beyond the range of a double.
    for (const char* bad : {"", "nan", "inf", "1e999", "0x1p3", "1,5", " 1"}) {
        EXPECT_FALSE(qserver::parseNumber(bad).has_value()) << bad;
    }
}

TEST(ServerFaults, ParsesTheListAndRefusesNonsense) {
    std::string error;
    auto plan =
        qserver::parseFaults("drop=0.2,delay=300,garbage=0.1,status500=0.1,only=orders/", error);
    ASSERT_TRUE(plan) << error;
    EXPECT_DOUBLE_EQ(plan->drop, 0.2);
    EXPECT_EQ(plan->delayMs, 300);
    EXPECT_EQ(plan->only, "orders/");
    EXPECT_TRUE(qserver::parseFaults("", error).has_value());
    // drop=0.6 and garbage=0.6 are each valid alone, but together they reach 1.2, more than a
    // whole.
    for (const char* bad : {"drop", "drop=x", "drop=1.5", "drop=0.6,garbage=0.6", "boom=1",
                            "delay=-1", "times=-1", "times=2x"}) {
        EXPECT_FALSE(qserver::parseFaults(bad, error).has_value()) << bad;
    }
    using qserver::Fault;
    qserver::FaultInjector none(*qserver::parseFaults("", error));
    EXPECT_EQ(none.decide("/api/v1/orders/view").fault, Fault::None);
    // Written without a leading slash, the filter is compared with what follows /api/v1/. Paths
    // outside it get neither the fault nor the delay.
    qserver::FaultInjector only(*qserver::parseFaults("drop=1,delay=5,only=orders/", error));
    EXPECT_EQ(only.decide("/api/v1/orders/view").fault, Fault::Drop);
    EXPECT_EQ(only.decide("/api/v1/orders/view").delayMs, 5);
    EXPECT_EQ(only.decide("/api/v1/users/login").fault, Fault::None);
    EXPECT_EQ(only.decide("/api/v1/users/login").delayMs, 0);
    EXPECT_EQ(only.decide("/support/chat").fault, Fault::None);
    // With a leading slash the filter is compared with the full path, so the API path of the same
    // name stays untouched.
    qserver::FaultInjector page(*qserver::parseFaults("status500=1,only=/support/", error));
    EXPECT_EQ(page.decide("/support/chat").fault, Fault::Status500);
    EXPECT_EQ(page.decide("/api/v1/support/chat").fault, Fault::None);
    // A new plan applies to the next request.
    only.setPlan(*qserver::parseFaults("garbage=1", error));
    EXPECT_EQ(only.decide("/api/v1/users/login").fault, Fault::Garbage);
    EXPECT_EQ(qserver::describeFaults(only.plan()), "drop=0,garbage=1,status500=0,delay=0");
    // "times" counts only the requests the plan reaches.
    qserver::FaultInjector once(*qserver::parseFaults("drop=1,only=uploads/,times=1", error));
    // This call lies outside the filter and leaves the budget at 1. The first upload spends it,
    // the second passes, and plan() then reports times=0.
    EXPECT_EQ(once.decide("/api/v1/orders/view").fault, Fault::None);
    EXPECT_EQ(once.decide("/api/v1/uploads/photo").fault, Fault::Drop);
    EXPECT_EQ(once.decide("/api/v1/uploads/photo").fault, Fault::None);
    EXPECT_EQ(qserver::describeFaults(once.plan()),
              "drop=1,garbage=0,status500=0,delay=0,only=uploads/,times=0");
}

TEST(ServerPng, WritesAValidHeader) {
    std::string png = qserver::encodePng(3, 2, [](int, int) { return qserver::Rgb{1, 2, 3}; });
    // The 8-byte signature and the 25-byte IHDR chunk take 33 bytes, and more chunks must follow.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // PNG integers are big-endian: the width fills bytes 16 to 19, so a small value shows in the
    // last one.
    EXPECT_EQ(static_cast<unsigned char>(png[19]), 3u);  // width
    EXPECT_EQ(static_cast<unsigned char>(png[23]), 2u);  // height
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

}  // namespace
