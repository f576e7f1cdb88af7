// The new orders list given replies a broken or hostile server may send: a record without an
// order id is never a row (it would open "Order #" and accept nothing), and a reply that is not
// JSON, wherever the fault lies, lists nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "_support/BuildDir.h"
#include "_support/ScreenOnResponder.h"
#include "core/SceneNames.h"
#include "engine/driver/Driver.h"
#include "ui/newOrders/ordersView.h"

namespace {

using nlohmann::json;

class NewOrdersBrokenReplies : public ScreenOnResponder {
  protected:
    void SetUp() override {
        ScreenOnResponder::SetUp();
        answer = [this](const engine::net::Sent&) {
            engine::net::Reply r;
            r.body = reply;
            return r;
        };
        rt->composer().registerScene(kNewOrdersScene,
                                     [] { return std::make_unique<newOrders::ordersView>(); });
    }
    std::vector<std::int64_t> listed(newOrders::ordersView& view) const {
        std::vector<std::int64_t> ids;
        for (const BatchOrder& o : view.list()->data()) ids.push_back(o.id().value_or(-1));
        return ids;
    }
    std::string reply;
};

// A record as the list reads it, with its pickup an hour apart from the others.
std::string order(const std::string& id, int hour) {
    return R"({"order_id":)" + id + R"(,"name":"Order )" + std::to_string(hour) +
           R"(","pickup_time":)" + std::to_string(1772355600 + hour * 3600) + "}";
}

TEST_F(NewOrdersBrokenReplies, RecordsWithoutAnIdAreNoRowsAndATextThatIsNoJsonListsNothing) {
    // Each is a refresh of the list; a reply that is refused leaves the rows as they were.
    struct Case {
        const char* what;
        std::string reply;
        std::vector<std::int64_t> listed;
    } cases[] = {
        {"NaN in a member no list reads",
         R"({"status":"ok","result":[)" + order("41", 1) + R"(,{"order_id":44,"tip":NaN}]})",
         {}},
        {"a trailing comma beside the list",
         R"({"status":"ok","meta":[1,],"result":[)" + order("41", 1) + "]}",
         {}},
        {"a record cut short", R"({"status":"ok","result":[)" + order("41", 1) + R"(,{"ord]})", {}},
        {"records without an order id",
         R"({"status":"ok","result":[)" + order("41", 1) + "," + order("null", 2) + "," +
             order(R"("42")", 3) + R"(,{"pickup_time":1772355600},)" + order("43", 4) + "]}",
         {41, 43}},
        {"a broken reply after a good one",
         R"({"status":"ok","result":[)" + order("45", 1) + ",]}",
         {41, 43}},
    };
    std::ostringstream out;
    engine::Driver driver(*rt, out, quillora::test::shotsDir("newOrders"));
    auto& view = go<newOrders::ordersView>(kNewOrdersScene);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reply = c.reply;
        view.refresh();
        rt->settle();
        EXPECT_EQ(listed(view), c.listed);
        EXPECT_FALSE(engine::native::activityIndicatorOn());
        const std::string screen = c.listed.empty() ? "expect-no-text \"#41\""
                                                    : "expect-text \"#41\"\nexpect-text \"#43\"\n"
                                                      "expect-no-text \"#42\"\nshot broken-replies";
        EXPECT_EQ(driver.runText(screen), 0) << out.str();
    }
}

}  // namespace
