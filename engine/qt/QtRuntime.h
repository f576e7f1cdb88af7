#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/DrivenRuntime.h"
#include "engine/runtime/Runtime.h"

namespace engine {

class PhoneWindow;
class QtNativeBridge;
class QtWebPages;

// The window runtime: a phone-shaped, resizable window. The display tree is drawn into the
// letterboxed content area when something changed; mouse presses are touches, Escape is the
// back key. Needs a QApplication.
//
// A driver script runs against it in real time: start() instead of exec(), then the script's
// waits run Qt's events (the engine's loop among them) for as long as they last.
class QtRuntime final : public Runtime, public DrivenRuntime {
  public:
    explicit QtRuntime(const RuntimeConfig& config);
    ~QtRuntime() override;

    void showWindow();
    // Starts the engine's loop in Qt's, and closing the window leaves the app, without running
    // Qt's loop (a driver script runs its events from here on).
    void start();
    // start(), then Qt's loop until the app is left, the window is closed or an end signal
    // comes (the app saves and leaves as on a close); returns the exit code.
    int exec();
    bool openURL(const std::string& url) override;

    // The driver's side, in real time. Every wait ends early once the app has been left.
    Runtime& runtime() override { return *this; }
    void advance(double ms) override;
    bool settle(double maxAppMs = 60000, double maxRealMs = 20000) override;
    // The window's mouse at that point of the phone screen (one finger, whatever the id).
    void userTouch(TouchPhase phase, double x, double y, int id) override;
    // The phone screen's part of the window at the window's size, drawn by Qt as it shows it:
    // the frame, the native editors and web pages placed over it, and the alert above them.
    bool shot(const std::string& path) override;
    const std::vector<std::string>& openedURLs() const override { return opened_; }
    // Through the desktop's notification service (org.freedesktop.Notifications on the session
    // bus); without a session bus nothing is tried.
    bool notify(const std::string& title, const std::string& text) override;
    // The desktop's settings portal on the session bus (DesktopContrast.h); without a session
    // bus nothing is asked.
    DesktopContrast desktopContrast() override;

  private:
    // Draws the display tree's changes and places the native views; whether anything changed.
    bool drawFrame();
    // Runs Qt's events for up to ms of real time, or until done() says so (checked after every
    // batch of events) or the app is left.
    void runEvents(double ms, const std::function<bool()>& done);
    std::unique_ptr<PhoneWindow> window_;
    std::unique_ptr<QtNativeBridge> native_;
    std::unique_ptr<QtWebPages> webPages_;
    class Pump;
    std::unique_ptr<Pump> pump_;
    std::vector<std::string> opened_;
};

}  // namespace engine
