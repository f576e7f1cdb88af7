#pragma once

#include <memory>
#include <string>

class QApplication;

namespace engine {

// The Qt application the window runtime needs: made before the runtime and kept while it runs.
// Qt sees only the program name, so no option of ours is taken for one of Qt's (-platform).
class WindowApp {
  public:
    explicit WindowApp(const std::string& programName);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

  private:
    std::string name_;
    int argc_ = 1;
    char* argv_[2];
    std::unique_ptr<QApplication> app_;
};

}  // namespace engine
