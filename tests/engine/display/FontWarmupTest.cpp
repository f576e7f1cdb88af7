// The font warm-up runs beside the start and must never hold the process: it ends whether the
// start reached the Qt application object or gave up before (a bad argument), and once its Qt
// part has ended the first text finds the fonts ready.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <chrono>

#include "engine/display/FontWarmup.h"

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

}  // namespace
}  // namespace engine
