#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {

// Qt fills its font database the first time a text is measured or drawn: fontconfig reads its
// configuration and caches (about 6 ms), then Qt lists every installed family (2-3 ms more), on
// the main thread, in the middle of building the first screen with text. A FontWarmup does both
// on a thread of its own while the process starts: fontconfig's part at once, Qt's part as soon
// as the Qt application object exists. Both are shared between threads and guarded, so the
// first text finds them ready or waits only for what is left.
//
//   FontWarmup fonts;                      // before the Qt application object
//   QGuiApplication app(...);
//   const auto filling = fonts.appReady(); // ends before `app`: waits for Qt's part
class FontWarmup {
  public:
    // Waits, when it ends, until the thread no longer uses the Qt application object.
    class QtPart {
      public:
        explicit QtPart(FontWarmup& owner) : owner_(owner) {}
        ~QtPart() { owner_.finish(); }
        QtPart(const QtPart&) = delete;
        QtPart& operator=(const QtPart&) = delete;

      private:
        FontWarmup& owner_;
    };

    FontWarmup();
    ~FontWarmup();
    FontWarmup(const FontWarmup&) = delete;
    FontWarmup& operator=(const FontWarmup&) = delete;

    [[nodiscard]] QtPart appReady();

  private:
    void run();
    void finish();

    enum class AppState { NotYet, Ready, Gone };
    std::mutex mutex_;
    std::condition_variable changed_;
    AppState app_ = AppState::NotYet;
    std::thread thread_;
};

}  // namespace engine
