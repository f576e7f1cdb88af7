// Wrapped texts of the toolkit keep every character of a word longer than their line (a gate
// code, a tracking link): the word is broken across lines inside the width, never cut at it.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <string>

#include "engine/display/Text.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/render/Renderer.h"

namespace {

// Lit pixels of everything on the stage (a frame starts black).
long inkOf(const engine::HeadlessRuntime& rt) {
    QImage img(rt.device().pixelWidth, rt.device().pixelHeight,
               QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    engine::render::renderTree(p, *rt.stage(), rt.device());
    p.end();
    long ink = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ink += qGray(img.pixel(x, y)) > 128;
    return ink;
}

// The text alone on the stage, white, its top left at 20, 20.
long inkOfText(const std::string& text, double size, double width) {
    engine::HeadlessRuntime rt;
    auto t = engine::display::newText(text, {"system", size}, width);
    t->setColor(1, 1, 1);
    t->setAnchor(0, 0);
    t->setPosition(20, 20);
    rt.stage()->insert(t);
    return inkOf(rt);
}

// An 80-character word: "ABCDEFGHIJ" eight times.
std::string longWord() {
    std::string word;
    for (int i = 0; i < 8; ++i) word += "ABCDEFGHIJ";
    return word;
}

TEST(WrappedText, AWordLongerThanItsLineIsBrokenAcrossLinesNeverCut) {
    const std::string word = longWord();
    ASSERT_EQ(word.size(), 80u);
    // The same characters in lines of ten, which fit any of the widths: all the ink there is.
    std::string inLines;
    for (int i = 0; i < 8; ++i) inLines += (i ? "\n" : "") + word.substr(i * 10, 10);
    struct Case {
        const char* where;
        std::string before;  // ordinary words ahead of the long one
        double size, width;
    } cases[] = {
        {"a wrapped text of the toolkit", "", 30, 400},
        {"the head bar's order name", "", 35, 500},
        {"a row with its edit button", "", 30, 370},
        {"a gate code after ordinary words", "Gate code ", 30, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        auto t = engine::display::newText(c.before + word, {"system", c.size}, c.width);
        EXPECT_EQ(t->width(), c.width);
        auto oneLine = engine::display::newText("A", {"system", c.size}, c.width);
        EXPECT_GT(t->height(), 2.5 * oneLine->height()) << "measured on several lines";
        std::string reference = inLines;
        if (!c.before.empty()) reference = c.before + "\n" + inLines;
        const long all = inkOfText(reference, c.size, 0);
        const long wrapped = inkOfText(c.before + word, c.size, c.width);
        ASSERT_GT(all, 0);
        EXPECT_NEAR(static_cast<double>(wrapped) / static_cast<double>(all), 1.0, 0.03);
    }
    // A text that fits is one line, as before.
    auto fits = engine::display::newText("Front desk has the key", {"system", 30}, 400);
    auto oneLine = engine::display::newText("A", {"system", 30}, 400);
    EXPECT_EQ(fits->height(), oneLine->height());
}

}  // namespace
