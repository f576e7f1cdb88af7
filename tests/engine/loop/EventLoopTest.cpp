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

// What a one-time callback holds (a reply of megabytes) is not copied to run it; a repeating
// timer keeps its own.
TEST(EventLoop, AOneTimeCallbackIsRunWithoutCopyingWhatItHolds) {
    struct Counted {
        int* copies;
        explicit Counted(int* c) : copies(c) {}
        Counted(const Counted& other) : copies(other.copies) { ++*copies; }
        Counted(Counted&&) = default;
    };
    EventLoop loop(true);
    int copies = 0, runs = 0;
    Counted once(&copies), repeating(&copies);
    loop.setTimeout(10, [held = std::move(once), &runs] { runs += held.copies ? 1 : 0; });
    loop.setTimer(10, 3,
                  [held = std::move(repeating), &runs](int) { runs += held.copies ? 1 : 0; });
    const int made = copies;  // what std::function itself copies when it is made
    loop.advance(100);
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(copies - made, 2);  // the repeating timer's first two runs, not the last
}

// What a driver waits for: one-shot timers and posted events, not background work.
TEST(EventLoop, BackgroundTimersRunButAreNotWaitedFor) {
    EventLoop loop(true);
    int ran = 0;
    loop.setBackgroundTimeout(100, [&] { ++ran; });
    loop.setTimer(100, 0, [](int) {});
    EXPECT_EQ(loop.pendingOneShots(), 0u);
    loop.setTimeout(50, [] {});
    EXPECT_EQ(loop.pendingOneShots(), 1u);
    loop.advance(100);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(loop.pendingOneShots(), 0u);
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

TEST(EventLoop, FramesRunOnlyWhileSomethingWantsThemAndStayOnTheGrid) {
    EventLoop loop(true);
    EXPECT_LT(loop.nextDue(), 0) << "a new loop sleeps";
    std::vector<double> times;
    int drawn = 0;
    loop.setAfterFrame([&] { return ++drawn > 0; });
    const engine::ListenerId id = loop.addFrameListener([&](double t) { times.push_back(t); });
    loop.advance(100);
    loop.removeFrameListener(id);
    loop.advance(1000);
    EXPECT_EQ(times.size(), 3u);
    EXPECT_EQ(drawn, 4) << "the frame scheduled before the removal still runs";
    EXPECT_LT(loop.nextDue(), 0) << "no listener: no frames";
    // One frame for one request, drawn at once after a rest: a still app shows a change
    // without waiting for the next grid time.
    loop.advance(10);  // off the grid
    loop.requestFrame();
    loop.requestFrame();
    loop.runDue();
    EXPECT_EQ(drawn, 5);
    loop.advance(1010);
    EXPECT_EQ(drawn, 5);
    // After a pause, the first frame runs at once and the next ones fall on the same grid as
    // before it.
    const engine::ListenerId again = loop.addFrameListener([&](double t) { times.push_back(t); });
    const double start = loop.now();
    loop.advance(70);
    ASSERT_EQ(times.size(), 6u);
    EXPECT_DOUBLE_EQ(times[3], start);
    EXPECT_NEAR(times[4], 64 * EventLoop::kFrameIntervalMs, 1e-6);
    EXPECT_NEAR(times[5], 65 * EventLoop::kFrameIntervalMs, 1e-6);
    // Within a slot already drawn, a request waits for the next grid time.
    loop.removeFrameListener(again);
    loop.advance(25);  // the frame at 66 intervals, scheduled before the removal, has run
    std::vector<double> late;
    loop.setAfterFrame([&] {
        late.push_back(loop.now());
        return true;
    });
    loop.requestFrame();
    loop.runDue();
    EXPECT_TRUE(late.empty());
    loop.advance(40);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_NEAR(late[0], 67 * EventLoop::kFrameIntervalMs, 1e-6);
}

TEST(EventLoop, OnlyAChangeMadeWhileDrawingAsksForAnotherFrame) {
    EventLoop loop(true);
    int drawn = 0;
    bool askWhileDrawing = false;
    loop.setAfterFrame([&] {
        ++drawn;
        if (askWhileDrawing) loop.requestFrame();
        askWhileDrawing = false;
        return true;
    });
    engine::ListenerId id = 0;
    id = loop.addFrameListener([&](double) {
        loop.requestFrame();  // a last change, drawn in this very frame
        loop.removeFrameListener(id);
    });
    loop.advance(1000);
    EXPECT_EQ(drawn, 1);
    askWhileDrawing = true;
    loop.requestFrame();
    loop.advance(1000);
    EXPECT_EQ(drawn, 3) << "what changed while drawing is drawn in the next frame";
    EXPECT_LT(loop.nextDue(), 0);
}

// Frames that drew nothing (a tween still waiting out its delay) leave the slot free: a new
// screen built then is drawn at once, not at the next grid time, and the frames after it fall
// on the grid as before.
TEST(EventLoop, AChangeInASlotThatDrewNothingIsDrawnAtOnce) {
    EventLoop loop(true);
    bool dirty = false;
    std::vector<double> drawnAt, ticks;
    loop.setAfterFrame([&] {
        if (!dirty) return false;
        dirty = false;
        drawnAt.push_back(loop.now());
        return true;
    });
    loop.addFrameListener([&](double t) { ticks.push_back(t); });  // changes nothing
    loop.advance(10 * EventLoop::kFrameIntervalMs + 5);            // just past the slot's frame
    ASSERT_EQ(ticks.size(), 10u);                                  // slots 1 to 10
    dirty = true;
    loop.requestFrame();
    loop.runDue();
    ASSERT_EQ(drawnAt.size(), 1u);
    EXPECT_DOUBLE_EQ(drawnAt[0], 10 * EventLoop::kFrameIntervalMs + 5);
    // Drawn in this slot now: the next change waits for the grid, and the ticks keep to it.
    dirty = true;
    loop.requestFrame();
    loop.runDue();
    EXPECT_EQ(drawnAt.size(), 1u);
    loop.advance(EventLoop::kFrameIntervalMs);
    ASSERT_EQ(drawnAt.size(), 2u);
    EXPECT_NEAR(drawnAt[1], 11 * EventLoop::kFrameIntervalMs, 1e-6);
    EXPECT_NEAR(ticks.back(), 11 * EventLoop::kFrameIntervalMs, 1e-6);
}

// A watcher that answers false asks for no frame, yet it sees every frame that runs for
// another reason, and answering true there keeps frames running again.
TEST(EventLoop, AWatcherAtRestAsksForNoFrameButSeesTheOthers) {
    EventLoop loop(true);
    bool wants = true;
    int seen = 0;
    loop.addFrameWatcher([&](double) {
        ++seen;
        return wants;
    });
    loop.advance(100);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(loop.activeFrameListenerCount(), 1u);
    wants = false;
    loop.advance(1000);
    EXPECT_EQ(seen, 4) << "the frame that heard false was the last";
    EXPECT_EQ(loop.activeFrameListenerCount(), 0u);
    EXPECT_EQ(loop.frameListenerCount(), 1u);
    EXPECT_LT(loop.nextDue(), 0) << "a watcher at rest: the loop sleeps";
    loop.requestFrame();  // a change elsewhere
    loop.advance(1);
    EXPECT_EQ(seen, 5);
    EXPECT_LT(loop.nextDue(), 0);
    wants = true;
    loop.requestFrame();
    loop.advance(100);
    EXPECT_EQ(seen, 9) << "awake again from a frame it did not ask for";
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
