#pragma once

#include <functional>
#include <thread>

namespace engine {

// Qt fills its font database the first time a text is measured or drawn: fontconfig reads its
// configuration and caches (about 6 ms), then Qt lists every installed family (2-3 ms more), on
// the main thread, in the middle of building the first screen with text. A FontWarmup does both
// on a thread of its own while the process starts: fontconfig's part at once, Qt's part as soon
// as the Qt application object exists.
//
// Nothing else may use fonts while it works: Qt does not guard all of its font database
// (QFontDatabase::hasFamily resolves the family's aliases by walking the family table without
// Qt's lock, and read it half grown while the warm-up filled it: the app died on its first text
// now and then). So every other use of fonts starts with FontWarmup::awaitAll() (toQFont does):
// the first text finds the fonts ready or waits for what is left of the warm-up; after that the
// check is one atomic load.
//
//   FontWarmup fonts;                      // before the Qt application object
//   QGuiApplication app(...);
//   const auto filling = fonts.appReady(); // ends before `app`: waits for Qt's part
//   ...
//   FontWarmup::awaitAll();                // before the first text (toQFont)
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

    // qtPart: what fills Qt's part (its family list; tests pass their own).
    explicit FontWarmup(std::function<void()> qtPart = fillQtFontList);
    ~FontWarmup();
    FontWarmup(const FontWarmup&) = delete;
    FontWarmup& operator=(const FontWarmup&) = delete;

    [[nodiscard]] QtPart appReady();

    // Returns once no warm-up uses fonts. A warm-up still waiting for the Qt application object
    // leaves Qt's part to the caller, which is using the fonts already.
    static void awaitAll();

    static void fillQtFontList();

  private:
    enum class AppState { NotYet, Ready, Gone };

    void run();
    void finish();
    void done();

    std::function<void()> qtPart_;
    AppState app_ = AppState::NotYet;  // guarded by the shared lock
    std::thread thread_;
};

}  // namespace engine
