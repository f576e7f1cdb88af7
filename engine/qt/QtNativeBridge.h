#pragma once

#include <map>
#include <memory>

class QWidget;

namespace engine {

class PhoneWindow;
class NativeField;

// Shows the app's native views as real Qt widgets over the phone screen: an editor where each
// shown field is, and a message box for the alert on screen. Synced once a frame.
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
    struct AlertBox;
    std::unique_ptr<AlertBox> alert_;
};

}  // namespace engine
