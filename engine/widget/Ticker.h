#pragma once

#include <cstdint>
#include <functional>

#include "engine/loop/EventLoop.h"

namespace engine::widget {

// A frame listener or a one-shot timer on the current loop that a widget can drop at any time,
// also after the loop it was made on is gone (widgets often outlive a test's runtime).
class FrameTicker {
  public:
    FrameTicker() = default;
    ~FrameTicker() { stop(); }
    FrameTicker(const FrameTicker&) = delete;
    FrameTicker& operator=(const FrameTicker&) = delete;

    // fn receives the loop time of each frame until stop().
    void start(std::function<void(double nowMs)> fn);
    void stop();
    bool running() const;

  private:
    ListenerId id_ = 0;
    std::uint64_t generation_ = 0;
};

class OneShot {
  public:
    OneShot() = default;
    ~OneShot() { cancel(); }
    OneShot(const OneShot&) = delete;
    OneShot& operator=(const OneShot&) = delete;

    void start(double delayMs, std::function<void()> fn);
    void cancel();
    bool pending() const;

  private:
    TimerId id_ = 0;
    std::uint64_t generation_ = 0;
};

// Loop time now, or 0 when no loop runs.
double loopNow();

}  // namespace engine::widget
