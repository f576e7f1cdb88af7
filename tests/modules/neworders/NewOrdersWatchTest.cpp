#include "modules/neworders/NewOrdersWatch.h"

#include <gtest/gtest.h>

#include "_support/ServicesFixture.h"
#include "engine/json/Json.h"

using nlohmann::json;

namespace {

class Watch : public svctest::ResponderTest {
  protected:
    void SetUp() override {
        ResponderTest::SetUp();
        answer = [this](const engine::net::Sent&) {
            if (down) {
                engine::net::Reply r;
                r.networkError = true;
                return r;
            }
            json list = json::array();
            for (int id : ids)
                list.push_back({{"order_id", id},
                                {"name", "Order " + std::to_string(id)},
                                {"pickup_time", 1700000000 + id}});
            return replyWith(engine::json::encode({{"status", "ok"}, {"result", list}}));
        };
    }
    std::size_t looks() const { return sent.size(); }

    std::vector<int> ids = {1, 2};
    bool down = false;
};

// Every period a look; the first learns what is there, later ones tell what arrived; a look
// that fails waits twice as long next time, and a good one goes back to the period.
TEST_F(Watch, LooksEveryPeriodTellsWhatArrivedAndBacksOffWhileOffline) {
    NewOrdersWatch watch(json(1));
    std::vector<std::vector<std::int64_t>> arrived;
    watch.addListener([&](const NewOrdersWatch::Look& look) {
        std::vector<std::int64_t> now;
        for (const BatchOrder& o : look.arrived) now.push_back(*o.id());
        arrived.push_back(now);
    });
    watch.start();
    settle();
    EXPECT_EQ(looks(), 1u);
    EXPECT_EQ(watch.count(), 2u);
    ids = {1, 2, 3};
    settle(NewOrdersWatch::kPeriodMs);
    EXPECT_EQ(looks(), 2u);
    EXPECT_EQ(arrived, (std::vector<std::vector<std::int64_t>>{{}, {3}}));
    EXPECT_EQ(watch.count(), 3u);

    down = true;
    settle(NewOrdersWatch::kPeriodMs);
    EXPECT_EQ(looks(), 3u);
    settle(NewOrdersWatch::kPeriodMs);  // the next look is two periods away
    EXPECT_EQ(looks(), 3u);
    settle(NewOrdersWatch::kPeriodMs);
    EXPECT_EQ(looks(), 4u);
    down = false;
    settle(4 * NewOrdersWatch::kPeriodMs);
    EXPECT_EQ(looks(), 5u);
    settle(NewOrdersWatch::kPeriodMs);
    EXPECT_EQ(looks(), 6u);

    watch.stop();
    EXPECT_LT(loop.nextDue(), 0) << "no timer while stopped";
}

// What a screen's own load showed is not announced by the next look.
TEST_F(Watch, AReplyShownByAScreenIsNotAnnouncedAgain) {
    NewOrdersWatch watch(json(1));
    std::size_t announced = 0;
    watch.addListener([&](const NewOrdersWatch::Look& look) { announced += look.arrived.size(); });
    watch.start();
    settle();
    ids = {1, 2, 3};
    auto batch = OrderBatch::fromReply(
        R"({"status":"ok","result":[{"order_id":1},{"order_id":2},{"order_id":3}]})",
        OrderBatch::Reading::sortKeys);
    watch.seen(*batch);
    settle(NewOrdersWatch::kPeriodMs);
    EXPECT_EQ(announced, 0u);
}

}  // namespace
