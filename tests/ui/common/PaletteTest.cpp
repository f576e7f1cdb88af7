// The contrast of the palette's texts against what they are drawn on.
#include <algorithm>
#include <cstdio>
#include <set>

#include <gtest/gtest.h>

#include "ui/common/Contrast.h"
#include "ui/common/Palette.h"

namespace {

using ui::contrastRatio;
using ui::grey;
using ui::hex;

double lowest(const ui::TextOnGround& row) {
    // 21 is the ratio of black on white, the highest there is. A row without grounds would return
    // it and pass, which is why EveryTextColourHasItsGround demands at least one.
    double worst = 21;
    for (const engine::Color& g : row.grounds) worst = std::min(worst, contrastRatio(row.text, g));
    return worst;
}

// Black on white is (1 + 0.05) / (0 + 0.05) = 21. Half-transparent black over white has a
// luminance of about 0.214, which gives 1.05 / 0.264 = 3.98.
TEST(ContrastTest, RatiosAsTheGuidelinesMeasureThem) {
    struct Case {
        const char* what;
        engine::Color text, ground;
        double ratio;
    } cases[] = {
        {"black on white", ui::kBlack, ui::kWhite, 21},
        {"white on black, the same", ui::kWhite, ui::kBlack, 21},
        {"a colour on itself", hex(0x0080FF), hex(0x0080FF), 1},
        {"the lightest grey that passes on white", hex(0x767676), ui::kWhite, 4.54},
        {"one step lighter fails", hex(0x777777), ui::kWhite, 4.48},
        {"half-transparent black reads as the grey it makes", grey(0, 0.5), ui::kWhite, 3.98},
        {"a transparent text is its ground", grey(0, 0), ui::kWhite, 1},
        {"the ground's alpha is not counted", ui::kBlack, grey(1, 0.2), 21},
        {"pure blue on white", {0, 0, 1, 1}, ui::kWhite, 8.59},
    };
    // The tolerance fits ratios written to two decimals and still keeps 4.54 and 4.48 on their own
    // sides of 4.5.
    for (const Case& c : cases)
        EXPECT_NEAR(contrastRatio(c.text, c.ground), c.ratio, 0.005) << c.what;
}

TEST(ContrastTest, OverBlendsByAlpha) {
    // Each channel is 0 * 0.5 + 1 * 0.5, and the opaque ground makes the result opaque.
    EXPECT_EQ(ui::over(grey(0, 0.5), ui::kWhite), grey(0.5));
    EXPECT_EQ(ui::over(ui::kBlack, ui::kWhite), ui::kBlack);
    EXPECT_EQ(ui::over(grey(1, 0), hex(0x123456)), hex(0x123456));
    // Two half layers over nothing make three quarters.
    EXPECT_DOUBLE_EQ(ui::over(grey(0, 0.5), grey(0, 0.5)).a, 0.75);
}

// Every text colour of the palette has its row: each member of Texts, each field's text and
// placeholder, each button's label at rest and pressed; no name twice.
TEST(PaletteTest, EveryTextColourHasItsGround) {
    const std::vector<ui::TextOnGround> rows = ui::textsOnGrounds(ui::Palette{});
    // Changing one of these counts without the matching rows, or the reverse, fails here.
    EXPECT_EQ(rows.size(), ui::kTextColours + 2 * ui::kFields + 2 * ui::kButtons);
    std::set<std::string> names;
    for (const auto& row : rows) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
        EXPECT_FALSE(row.grounds.empty()) << row.name;
    }
}

TEST(PaletteTest, HighContrastRaisesEveryTextToFourAndAHalf) {
    const std::vector<ui::TextOnGround> standard = ui::textsOnGrounds(ui::Palette{});
    const std::vector<ui::TextOnGround> high = ui::textsOnGrounds(ui::highContrastPalette());
    // The loop pairs rows by index, so the sizes must agree first; the names are then compared
    // pair by pair.
    ASSERT_EQ(standard.size(), high.size());
    std::printf("%-34s %9s %9s\n", "text", "standard", "high");
    for (std::size_t i = 0; i < high.size(); ++i) {
        ASSERT_EQ(standard[i].name, high[i].name);
        std::printf("%-34s %8.2f:1 %7.2f:1\n", high[i].name.c_str(), lowest(standard[i]),
                    lowest(high[i]));
        // Only the high-contrast palette is held to 4.5; the standard figures are just printed for
        // comparison.
        EXPECT_GE(lowest(high[i]), 4.5) << high[i].name;
    }
}

}  // namespace
