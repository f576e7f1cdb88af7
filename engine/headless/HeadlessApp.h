#pragma once

#include <memory>
#include <string>

class QGuiApplication;

namespace engine {

// The Qt application the headless runtime needs for fonts, pictures and painting: the
// "offscreen" platform unless QT_QPA_PLATFORM names another. Made before the runtime and kept
// while it runs. Qt sees only the program name, so no option of ours is taken for one of Qt's.
class HeadlessApp {
  public:
    explicit HeadlessApp(const std::string& programName);
    // Names the "offscreen" platform in the environment unless one is named. The constructor
    // does it too; call it first while no other thread may read the environment.
    static void choosePlatform();
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

  private:
    std::string name_;
    int argc_ = 1;
    char* argv_[2];
    std::unique_ptr<QGuiApplication> app_;
};

}  // namespace engine
