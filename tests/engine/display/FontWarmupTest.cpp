// The font warm-up runs beside the start and must never hold the process: it ends whether the
// start reached the Qt application object or gave up before (a bad argument), and once its Qt
// part has ended the first text finds the fonts ready. Nothing uses fonts while it works: Qt
// reads its family table without its lock while the warm-up fills it.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/display/FontWarmup.h"
#include "engine/display/QtFonts.h"

namespace engine {
namespace {

TEST(FontWarmup, EndsAtOnceWhenTheAppNeverCame) {
    const auto began = std::chrono::steady_clock::now();
    { FontWarmup fonts; }
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
}

TEST(FontWarmup, FillsQtsFontListOnceTheAppIsThere) {
    FontWarmup fonts;
    { const auto filling = fonts.appReady(); }  // waits for the thread
    EXPECT_TRUE(QFontDatabase::hasFamily("DejaVu Sans") || QFontDatabase::hasFamily("Roboto"));
}

TEST(FontWarmup, AFirstTextWaitsUntilQtsPartIsDone) {
    std::atomic<bool> filled{false};
    FontWarmup fonts([&filled] {
        // As on a loaded machine: the fill is still on when the first text comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        FontWarmup::fillQtFontList();
        filled = true;
    });
    const auto filling = fonts.appReady();
    toQFont({"system", 20});
    EXPECT_TRUE(filled);
}

TEST(FontWarmup, AUseBeforeTheAppLeavesQtsPartUndoneAndHoldsNothing) {
    std::atomic<bool> ran{false};
    FontWarmup fonts([&ran] { ran = true; });
    FontWarmup::awaitAll();  // the warm-up waits for the app, this for the warm-up: it gives way
    { const auto filling = fonts.appReady(); }
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace engine
