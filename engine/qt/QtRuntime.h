#pragma once

#include <memory>

#include "engine/runtime/Runtime.h"

namespace engine {

class PhoneWindow;
class QtNativeBridge;
class QtWebPages;

// The window runtime: a phone-shaped, resizable window. The display tree is drawn into the
// letterboxed content area when something changed; mouse presses are touches, Escape is the
// back key. Needs a QApplication.
class QtRuntime : public Runtime {
  public:
    explicit QtRuntime(const RuntimeConfig& config);
    ~QtRuntime() override;

    void showWindow();
    // Runs until the app is left or the window is closed; returns the exit code.
    int exec();
    bool openURL(const std::string& url) override;
    // Saves what the window shows (for the README and the Xvfb check).
    bool grabWindow(const std::string& path);

  private:
    void scheduleWake();
    std::unique_ptr<PhoneWindow> window_;
    std::unique_ptr<QtNativeBridge> native_;
    std::unique_ptr<QtWebPages> webPages_;
    class Pump;
    std::unique_ptr<Pump> pump_;
};

}  // namespace engine
