#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/DrivenRuntime.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace render {
class FrameBuffer;
}

// The runtime without a window: a virtual clock that tests and the driver advance, URLs handed
// to the system recorded, the screen rendered offscreen to PNG on request, and a photo library
// and camera that give a fresh sample picture at each pick. A native alert is modal: while one
// is up, touches reach nothing on the screen. Needs a QGuiApplication (the "offscreen" platform
// is enough).
class HeadlessRuntime final : public Runtime, public DrivenRuntime {
  public:
    explicit HeadlessRuntime(const RuntimeConfig& config = {});
    ~HeadlessRuntime() override;

    Runtime& runtime() override { return *this; }
    // Lets ms of app time pass in frame-sized steps, running events and real I/O between them.
    void advance(double ms) override;
    // Runs until no request is in flight, no one-shot timer is waiting and no scene change runs;
    // bounded by maxVirtualMs of app time and maxRealMs of wall time. Returns whether it settled.
    bool settle(double maxVirtualMs = 60000, double maxRealMs = 20000) override;
    // Delivers real I/O (network completions) and runs what is due now.
    void pump();
    // Straight to the touches, as the platform delivers them.
    void userTouch(TouchPhase phase, double x, double y, int id) override {
        touch(phase, x, y, id);
    }

    bool openURL(const std::string& url) override;
    const std::vector<std::string>& openedURLs() const override { return opened_; }
    // Notifications are kept as "TITLE: TEXT", in order (there is no system to show them).
    bool notify(const std::string& title, const std::string& text) override;
    const std::vector<std::string>& notifications() const { return notifications_; }
    // No desktop to ask.
    DesktopContrast desktopContrast() override { return {std::nullopt, "no desktop (headless)"}; }

    // Renders the screen as a user sees it into a PNG file. Returns false when it cannot write.
    bool shot(const std::string& path) override;
    // Extra painting after the display tree (native views and alerts draw themselves here).
    using Overpaint = std::function<void(void* qpainter)>;
    void addOverpaint(Overpaint fn) { overpaints_.push_back(std::move(fn)); }

  private:
    std::vector<std::string> opened_;
    std::vector<std::string> notifications_;
    std::vector<Overpaint> overpaints_;
    std::unique_ptr<render::FrameBuffer> frame_;  // frames timed for the frame log
};

}  // namespace engine
