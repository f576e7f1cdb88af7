#include "engine/loop/EventLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::EventLoop;

TEST(EventLoop, TimersDueTogetherRunInCreationOrder) {
    EventLoop loop(true);
    std::vector<int> order;
    loop.setTimeout(50, [&] { order.push_back(1); });
    loop.setTimeout(20, [&] { order.push_back(0); });
    loop.setTimeout(50, [&] { order.push_back(2); });
    loop.setTimeout(50, [&] { order.push_back(3); });
    loop.advance(49);
    EXPECT_EQ(order, std::vector<int>({0}));
    loop.advance(1);
    EXPECT_EQ(order, std::vector<int>({0, 1, 2, 3}));
}

TEST(EventLoop, TimerMadeInsideCallbackRunsAfterItReturns) {
    EventLoop loop(true);
    std::vector<std::string> trace;
    loop.setTimeout(10, [&] {
        trace.push_back("outer begin");
        loop.setTimeout(0, [&] { trace.push_back("inner"); });
        trace.push_back("outer end");
    });
    loop.advance(10);
    EXPECT_EQ(trace, std::vector<std::string>({"outer begin", "outer end", "inner"}));
}

TEST(EventLoop, RepeatCountAndCancel) {
    EventLoop loop(true);
    std::vector<int> counts;
    loop.setTimer(100, 3, [&](int n) { counts.push_back(n); });
    loop.advance(1000);
    EXPECT_EQ(counts, std::vector<int>({1, 2, 3}));

    int forever = 0;
    engine::TimerId id = loop.setTimer(100, 0, [&](int) { ++forever; });
    loop.advance(550);
    EXPECT_EQ(forever, 5);
    EXPECT_TRUE(loop.cancel(id));
    EXPECT_FALSE(loop.cancel(id));
    loop.advance(1000);
    EXPECT_EQ(forever, 5);
}

TEST(EventLoop, CancelledTimerNeverRunsAndTimerCanCancelItself) {
    EventLoop loop(true);
    bool ran = false;
    engine::TimerId id = loop.setTimeout(10, [&] { ran = true; });
    loop.cancel(id);
    int self = 0;
    engine::TimerId selfId = 0;
    selfId = loop.setTimer(10, 0, [&](int) {
        ++self;
        loop.cancel(selfId);
    });
    loop.advance(100);
    EXPECT_FALSE(ran);
    EXPECT_EQ(self, 1);
}

TEST(EventLoop, FramesRunAtThirtyPerSecond) {
    EventLoop loop(true);
    int frames = 0;
    loop.addFrameListener([&](double) { ++frames; });
    loop.advance(1000);
    EXPECT_EQ(frames, 30);
}

TEST(EventLoop, VirtualClockMovesOnlyWhenAdvanced) {
    EventLoop loop(true);
    EXPECT_EQ(loop.now(), 0);
    double seen = -1;
    loop.setTimeout(250, [&] { seen = loop.now(); });
    loop.advance(1000);
    EXPECT_EQ(seen, 250);
    EXPECT_EQ(loop.now(), 1000);
}
