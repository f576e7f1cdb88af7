#include "engine/loop/EventLoop.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {
std::int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

EventLoop::EventLoop(bool virtualClock) : virtual_(virtualClock), startNs_(steadyNs()) {}

EventLoop::~EventLoop() = default;

double EventLoop::now() const {
    if (virtual_) return virtualNow_;
    return static_cast<double>(steadyNs() - startNs_) / 1e6;
}

TimerId EventLoop::schedule(double delayMs, double interval, int repeats,
                            std::function<void(int)> fn, bool frameTick) {
    if (delayMs < 0) delayMs = 0;
    const TimerId id = nextId_++;
    const double due = now() + delayMs;
    Timer t{id, due, due, interval, repeats, 0, frameTick, false, std::move(fn)};
    const Key key{due, seq_++};
    const bool earliest = queue_.empty() || key < queue_.begin()->first;
    queue_.emplace(key, id);
    keyOf_.emplace(id, key);
    timers_.emplace(id, std::move(t));
    if (earliest && wake_) wake_();
    return id;
}

TimerId EventLoop::setTimeout(double delayMs, std::function<void()> fn) {
    return schedule(
        delayMs, 0, 1, [f = std::move(fn)](int) { f(); }, false);
}

TimerId EventLoop::setBackgroundTimeout(double delayMs, std::function<void()> fn) {
    const TimerId id = setTimeout(delayMs, std::move(fn));
    timers_.at(id).background = true;
    return id;
}

TimerId EventLoop::setTimer(double delayMs, int repeats, std::function<void(int)> fn) {
    return schedule(delayMs, delayMs, repeats < 0 ? 1 : repeats, std::move(fn), false);
}

bool EventLoop::cancel(TimerId id) {
    auto it = keyOf_.find(id);
    if (it == keyOf_.end()) return false;
    queue_.erase(it->second);
    keyOf_.erase(it);
    timers_.erase(id);
    return true;
}

bool EventLoop::isPending(TimerId id) const {
    return keyOf_.count(id) != 0;
}

void EventLoop::post(std::function<void()> fn) {
    setTimeout(0, std::move(fn));
}

ListenerId EventLoop::addFrameListener(std::function<void(double)> fn) {
    return addFrameWatcher([f = std::move(fn)](double now) {
        f(now);
        return true;
    });
}

ListenerId EventLoop::addFrameWatcher(std::function<bool(double)> fn) {
    const ListenerId id = nextListener_++;
    frameListeners_.emplace(id, FrameListener{std::move(fn), true});
    scheduleFrame();
    return id;
}

std::size_t EventLoop::activeFrameListenerCount() const {
    std::size_t n = 0;
    for (const auto& [id, l] : frameListeners_)
        if (l.wantsFrames) ++n;
    return n;
}

void EventLoop::removeFrameListener(ListenerId id) {
    frameListeners_.erase(id);
    // The frame already scheduled still runs: its after-frame work may be wanted.
}

void EventLoop::requestFrame() {
    frameWanted_ = true;
    scheduleFrame(true);
}

void EventLoop::scheduleFrame(bool forChange) {
    if (inFrame_) return;  // a frame running now schedules its successor
    // The grid keeps frame times the same whether or not frames ran in between. A slot whose
    // frame has not run yet runs at once; so does a change in a slot where nothing was drawn
    // yet: a still app draws a change (a tap, a reply, a new screen) without waiting for the
    // next grid time, and frames after it fall on the grid.
    auto index = static_cast<std::int64_t>(std::floor(now() / kFrameIntervalMs + 1e-9));
    const bool atOnce = forChange ? lastDrawn_ < index : lastFrame_ < index;
    if (frameTimer_) {
        if (!atOnce || pendingSlot_ <= index) return;
        cancel(frameTimer_);  // the change goes first; the grid resumes after it
    }
    double delay = 0;
    if (!atOnce) {
        index = lastFrame_ + 1;
        delay = std::max(0.0, static_cast<double>(index) * kFrameIntervalMs - now());
    }
    pendingSlot_ = index;
    frameTimer_ = schedule(
        delay, 0, 1, [this, index](int) { onFrame(index); }, true);
}

void EventLoop::onFrame(std::int64_t index) {
    inFrame_ = true;
    lastFrame_ = index;
    frameWanted_ = false;
    // Copy ids first: listeners may add or remove listeners while they run.
    std::vector<ListenerId> ids;
    ids.reserve(frameListeners_.size());
    for (auto& [id, fn] : frameListeners_) ids.push_back(id);
    const double t = now();
    for (ListenerId id : ids) {
        auto it = frameListeners_.find(id);
        if (it == frameListeners_.end()) continue;
        auto fn = it->second.fn;  // keep alive if the listener removes itself
        const bool wants = fn(t);
        if (it = frameListeners_.find(id); it != frameListeners_.end())
            it->second.wantsFrames = wants;
    }
    // What the listeners changed is drawn now; only a change made while drawing asks again.
    frameWanted_ = false;
    if (afterFrame_ && afterFrame_()) lastDrawn_ = index;
    inFrame_ = false;
    frameTimer_ = 0;
    if (activeFrameListenerCount() > 0 || frameWanted_) scheduleFrame();
}

double EventLoop::nextDue() const {
    if (queue_.empty()) return -1;
    return queue_.begin()->first.first;
}

bool EventLoop::runOne(double limit) {
    if (queue_.empty()) return false;
    auto first = queue_.begin();
    if (first->first.first > limit + 1e-6) return false;  // tolerate float drift
    // Events scheduled during this pass for the same time run after the ones already queued,
    // because their sequence numbers are higher.
    const TimerId id = first->second;
    const double due = first->first.first;
    queue_.erase(first);
    keyOf_.erase(id);
    auto node = timers_.extract(id);
    Timer& t = node.mapped();
    if (virtual_ && due > virtualNow_) virtualNow_ = due < limit ? due : limit;
    t.count++;
    const bool again = t.repeats == 0 || t.count < t.repeats;
    // A timer that is done gives its function away: what it holds (a reply of megabytes) is
    // not copied to be run once.
    std::function<void(int)> fn = again ? t.fn : std::move(t.fn);
    const int count = t.count;
    if (again) {
        // Re-arm before running so the callback can cancel its own timer.
        t.due = t.origin + t.count * t.interval;  // no drift over many repeats
        if (!virtual_ && t.due < now() - 1000) {  // do not replay a long stall
            t.origin = now() - t.count * t.interval;
            t.due = now();
        }
        const Key key{t.due, seq_++};
        queue_.emplace(key, id);
        keyOf_.emplace(id, key);
        timers_.insert(std::move(node));
    }
    fn(count);
    return true;
}

void EventLoop::runDue() {
    // A callback that waits in a nested Qt event loop (a keychain job) must not run other
    // events inside itself.
    if (running_) return;
    running_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    const double limit = now();
    // Bounded so a callback that keeps scheduling zero-delay work cannot hang the app.
    for (int guard = 0; guard < 100000 && runOne(limit); ++guard) {
    }
}

void EventLoop::advance(double ms) {
    const double target = virtualNow_ + (ms < 0 ? 0 : ms);
    for (int guard = 0; guard < 10000000 && runOne(target); ++guard) {
    }
    if (virtualNow_ < target) virtualNow_ = target;
}

std::size_t EventLoop::pendingOneShots() const {
    std::size_t n = 0;
    for (auto& [id, t] : timers_)
        if (!t.frameTick && !t.background && t.repeats == 1) ++n;
    return n;
}

}  // namespace engine
