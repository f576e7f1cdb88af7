#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {

using TimerId = std::uint64_t;
using ListenerId = std::uint64_t;

// The one event loop of the app. Timers, frame events, posted events (touches, keys, HTTP
// completions) all run here, one after another. Time is in milliseconds since the loop began;
// the clock is either the machine's steady clock or a virtual clock that only moves when the
// runtime (or a test) advances it.
class EventLoop {
  public:
    static constexpr double kFrameIntervalMs = 1000.0 / 30.0;

    explicit EventLoop(bool virtualClock);
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    bool isVirtual() const { return virtual_; }
    // Milliseconds since the loop was made.
    double now() const;

    // Runs fn once after delayMs. A timer made inside a callback never runs before that callback
    // returns, even with delay 0.
    TimerId setTimeout(double delayMs, std::function<void()> fn);
    // Runs fn once after delayMs, as work in the background: a driver that waits until nothing
    // is due (settle) does not wait for it, as it does not for repeating timers (a retry while
    // the network is away, a periodic look).
    TimerId setBackgroundTimeout(double delayMs, std::function<void()> fn);
    // Runs fn every delayMs, `repeats` times (0 = forever). fn receives the 1-based count.
    TimerId setTimer(double delayMs, int repeats, std::function<void(int count)> fn);
    bool cancel(TimerId id);
    bool isPending(TimerId id) const;

    // Queues fn as an event at the current time, after events already due.
    void post(std::function<void()> fn);

    // Per-frame listeners, called at 30 fps with the loop time. Frames fall on a fixed grid of
    // the frame interval from the loop's start, and they run only while there is a listener or
    // a frame was asked for: a loop with nothing moving sleeps.
    ListenerId addFrameListener(std::function<void(double nowMs)> fn);
    // A listener that answers each frame whether it wants the next one. While it answers false
    // it asks for no frame, yet it is still called in every frame that runs for another reason
    // (a change to draw, another listener): it can take up its work again from there, as a
    // loading mark does when its hidden screen is shown again.
    ListenerId addFrameWatcher(std::function<bool(double nowMs)> fn);
    void removeFrameListener(ListenerId id);
    std::size_t frameListenerCount() const { return frameListeners_.size(); }
    // Listeners that keep frames running: every plain one, and watchers that last answered
    // true. None while the app is at rest.
    std::size_t activeFrameListenerCount() const;
    // Asks for one frame (the display changed and wants drawing): at once when nothing was
    // drawn in this grid slot yet (after a rest, or while frames only ran listeners that
    // changed nothing, such as a tween still in its delay), else at the next grid time.
    void requestFrame();
    // Called after the frame listeners of every frame (the runtime draws here); returns whether
    // it drew anything.
    void setAfterFrame(std::function<bool()> fn) { afterFrame_ = std::move(fn); }

    // Driving the loop.
    // Time of the earliest due event, or a negative number when nothing is scheduled.
    double nextDue() const;
    // Runs every event due at the current time (including ones they schedule for now).
    void runDue();
    // Virtual clock only: moves time forward by ms, running events in time order.
    void advance(double ms);
    // Count of one-shot timers and posted events still waiting (frame ticks and background
    // timers excluded).
    std::size_t pendingOneShots() const;

    // The runtime is told whenever an event is scheduled earlier than before, so that a real
    // clock driver can wake up.
    void setWakeHandler(std::function<void()> fn) { wake_ = std::move(fn); }

  private:
    struct Timer {
        TimerId id;
        double due;
        double origin;  // first due time; repeats are origin + count x interval
        double interval;
        int repeats;  // 0 = forever
        int count = 0;
        bool frameTick = false;
        bool background = false;
        std::function<void(int)> fn;
    };
    using Key = std::pair<double, std::uint64_t>;  // due time, sequence

    TimerId schedule(double delayMs, double interval, int repeats, std::function<void(int)> fn,
                     bool frameTick);
    bool runOne(double limit);
    // forChange: asked by requestFrame, which may run at once in a slot that drew nothing.
    void scheduleFrame(bool forChange = false);
    void onFrame(std::int64_t index);

    bool virtual_;
    double virtualNow_ = 0;
    std::int64_t startNs_ = 0;
    std::uint64_t seq_ = 0;
    TimerId nextId_ = 1;
    std::map<Key, TimerId> queue_;
    std::map<TimerId, Timer> timers_;
    std::map<TimerId, Key> keyOf_;
    struct FrameListener {
        std::function<bool(double)> fn;
        bool wantsFrames = true;
    };
    std::map<ListenerId, FrameListener> frameListeners_;
    ListenerId nextListener_ = 1;
    TimerId frameTimer_ = 0;  // the next frame, while one is scheduled
    // The loop starts as if its first slot had run, with nothing drawn yet: its first listener
    // frame falls on the grid, its first change is drawn at once.
    std::int64_t lastFrame_ = 0;    // grid index of the last frame run
    std::int64_t lastDrawn_ = -1;   // ... of the last frame that drew something
    std::int64_t pendingSlot_ = 0;  // ... of the frame scheduled, while frameTimer_ is set
    bool frameWanted_ = false, inFrame_ = false;
    std::function<bool()> afterFrame_;
    std::function<void()> wake_;
    bool running_ = false;
};

}  // namespace engine
