#pragma once

#include <cstdint>
#include <map>
#include <memory>

class QWidget;

namespace engine {

class PhoneWindow;
class NativeField;

// Shows the app's native views over the phone screen: a real Qt editor where each shown field
// is, and the alert on screen drawn as the phone draws it (dimmed screen, card, buttons) above
// them. The alert is modal: it takes the mouse, the window's keys go to its buttons (Tab, Enter,
// Space; Escape cancels it), and screen readers meet it as a dialog with its buttons. Synced
// once a frame, the alert also whenever it changes.
class QtNativeBridge {
  public:
    explicit QtNativeBridge(PhoneWindow& window);
    ~QtNativeBridge();
    void sync();

  private:
    void syncAlert();
    PhoneWindow& window_;
    struct Editor;
    std::map<NativeField*, std::unique_ptr<Editor>> editors_;
    class AlertOverlay;
    AlertOverlay* alert_ = nullptr;  // a child of the window
    std::uint64_t alertShown_ = 0;
};

}  // namespace engine
