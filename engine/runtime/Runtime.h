#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/composer/Composer.h"
#include "engine/display/DisplayObject.h"
#include "engine/loop/EventLoop.h"
#include "engine/system/Device.h"
#include "engine/system/SystemEvents.h"
#include "engine/touch/TouchDispatcher.h"

namespace engine {

struct RuntimeConfig {
    std::string platform = "android";
    int pixelWidth = 1080;
    int pixelHeight = 1920;
    // The window's shape in pixels, when it is not the phone screen's (the screen is then
    // letterboxed in it); 0 for the phone screen's own.
    int windowWidth = 0;
    int windowHeight = 0;
    bool simulator = false;
    std::string resourceDir = ".";  // images/, new-images/, img/, data/ live here
};

// Whether the desktop asks for high contrast: empty where no desktop answers. `from` says where
// the answer came from, or why there is none, for a log line.
struct DesktopContrast {
    std::optional<bool> high;
    std::string from;
};

// What both runtimes share: the loop, the device, the display tree with its touches, the scene
// composer and the life-cycle and key events. A runtime is made once per run (or per test) and
// is reachable as Runtime::current() while it lives.
class Runtime {
  public:
    Runtime(const RuntimeConfig& config, bool virtualClock);
    virtual ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& current();
    static bool exists();

    EventLoop& loop() { return loop_; }
    const Device& device() const { return device_; }
    // The root of everything the app draws, in content coordinates.
    const GroupRef& stage() const { return stage_; }
    // Above the scenes and overlays: the engine's own layer (activity indicator, alerts).
    const GroupRef& topLayer() const { return top_; }
    TouchDispatcher& touches() { return *touches_; }
    Composer& composer() { return *composer_; }
    SystemEvents& system() { return system_; }
    const std::string& resourceDir() const { return config_.resourceDir; }
    const RuntimeConfig& config() const { return config_; }

    // Input, as the platform delivers it; each runs as an event of the loop.
    void touch(TouchPhase phase, double x, double y, int id = 0);
    // Returns whether the key was consumed. An unconsumed "back" let go leaves the app.
    bool key(const std::string& name, KeyPhase phase);
    void suspend();
    void resume();
    void openWithURL(const std::string& url);
    // The app asks the platform to leave (or the back key did).
    void requestExit();
    bool exitRequested() const { return exitRequested_; }

    // Hands a URL to the system ("tel:", "sms:", "mailto:", http and https).
    virtual bool openURL(const std::string& url) = 0;
    // A notification of the system's; false where there is no service to show it.
    virtual bool notify(const std::string& title, const std::string& text) = 0;
    // Asks the desktop whether it wants high contrast (the window asks the desktop's settings
    // portal; headless there is no desktop). Takes at most half a second.
    virtual DesktopContrast desktopContrast() = 0;

    // With QUILLORA_FRAME_LOG=1 in the environment, every frame drawn prints "frame N SCENE" on
    // standard output at once (the start and idle benchmarks in bench/process watch for it).
    bool frameLogOn() const { return frameLog_; }
    static bool frameLogAsked();
    void noteFrameDrawn();

  protected:
    RuntimeConfig config_;
    EventLoop loop_;
    Device device_;
    GroupRef stage_;
    GroupRef sceneLayer_;
    GroupRef top_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<Composer> composer_;
    SystemEvents system_;
    bool exitRequested_ = false;
    bool exitDispatched_ = false;
    bool frameLog_ = false;
    std::uint64_t framesDrawn_ = 0;
};

}  // namespace engine
