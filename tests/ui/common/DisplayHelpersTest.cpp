/*
 * Checks the helpers that shorten text to a width, drop a last character and scale an object into
 * a box. Shortening is tested by measuring the kept text on its own, since the font decides where
 * the cut falls.
 */
#include <gtest/gtest.h>

#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/headless/HeadlessRuntime.h"
#include "ui/common/DisplayHelpers.h"

TEST(DisplayHelpers, TrimTextAppendsTheDotsOnceAfterCutting) {
    engine::HeadlessRuntime rt;
    auto t = engine::display::newText("A label much wider than its column", {"system", 30});
    const std::string original = t->text();
    ui::trimText(*t, 200);
    ASSERT_GT(t->text().size(), 3u);
    EXPECT_EQ(t->text().substr(t->text().size() - 3), "...");
    const std::string kept = t->text().substr(0, t->text().size() - 3);
    // rfind with position 0 can match only at the start, so this says the kept text is an
    // unchanged beginning of the original.
    EXPECT_EQ(original.rfind(kept, 0), 0u);
    // The cut stops as soon as the text alone fits; the dots may then overhang.
    auto probe = engine::display::newText(kept, {"system", 30});
    EXPECT_LE(probe->contentWidth(), 200);

    auto fits = engine::display::newText("Short", {"system", 30});
    ui::trimText(*fits, 500);
    EXPECT_EQ(fits->text(), "Short");
}

TEST(DisplayHelpers, DroppingACharacterNeverSplitsAMultiByteOne) {
    // The last letter takes two bytes; removing just one would leave invalid UTF-8.
    std::string s = "Caf\xC3\xA9";  // "Café"
    ui::dropLastCharacter(s);
    EXPECT_EQ(s, "Caf");
    std::string empty;
    ui::dropLastCharacter(empty);
    EXPECT_EQ(empty, "");
}

TEST(DisplayHelpers, AdjustImageFitsInsideTheBox) {
    auto wide = engine::display::newRect(400, 100);
    ui::adjustImage(wide.get());  // 200 x 200 by default
    // The smaller of 200/400 and 200/100 is the scale, 0.5, which gives 200 x 50.
    EXPECT_DOUBLE_EQ(wide->contentWidth(), 200);
    EXPECT_DOUBLE_EQ(wide->contentHeight(), 50);
    auto tall = engine::display::newRect(100, 400);
    ui::adjustImage(tall.get(), 300, 200);
    // Here the height decides: 200/400 is smaller than 300/100.
    EXPECT_DOUBLE_EQ(tall->contentHeight(), 200);
    EXPECT_DOUBLE_EQ(tall->xScale(), tall->yScale());
    ui::adjustImage(nullptr);  // nothing to adjust
}
