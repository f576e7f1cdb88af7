// Which palette the app starts with: the high_contrast setting, and for "auto" the desktop.
#include <gtest/gtest.h>

#include "_support/RunningApp.h"
#include "app/HighContrast.h"
#include "core/Consts.h"
#include "ui/common/Palette.h"

namespace {

using HighContrast = config::Settings::HighContrast;

TEST(ChooseContrast, TheSettingWinsAndAutoFollowsTheDesktop) {
    const engine::DesktopContrast high{true, "the portal"}, normal{false, "the portal"},
        silent{std::nullopt, "no session bus"};
    struct Case {
        HighContrast setting;
        engine::DesktopContrast desktop;
        bool high, asked;
        const char* line;
    } cases[] = {
        {HighContrast::On, normal, true, false, "High contrast: on (the high_contrast setting)"},
        {HighContrast::Off, high, false, false, "High contrast: off (the high_contrast setting)"},
        {HighContrast::Auto, high, true, true,
         "High contrast: on, as the desktop asks (the portal)"},
        {HighContrast::Auto, normal, false, true,
         "High contrast: off, as the desktop asks (the portal)"},
        {HighContrast::Auto, silent, false, true,
         "High contrast: off (high_contrast is auto; no desktop answers: no session bus)"},
    };
    for (const Case& c : cases) {
        bool asked = false;
        const ContrastChoice choice = chooseContrast(c.setting, [&] {
            asked = true;
            return c.desktop;
        });
        EXPECT_EQ(choice.high, c.high) << c.line;
        EXPECT_EQ(asked, c.asked) << c.line;
        EXPECT_EQ(choice.line, c.line);
    }
}

class HighContrastStart : public quillora::test::RunningApp {};

// The start puts the chosen palette in use before any screen, the brand gradient with it; the
// end of the run goes back to the standard one.
TEST_F(HighContrastStart, TheSettingSwapsThePaletteForTheRun) {
    const ui::Palette high = ui::highContrastPalette();
    launch("http://127.0.0.1:1/", {{"high-contrast", "on"}});
    EXPECT_TRUE(engine::log::capturedContains("High contrast: on (the high_contrast setting)"));
    EXPECT_EQ(ui::palette().text.noteDate, high.text.noteDate);
    EXPECT_EQ(brandPaint, high.brand);
    stop();
    EXPECT_EQ(ui::palette().text.noteDate, ui::Palette{}.text.noteDate);

    // Headless, "auto" has no desktop to ask.
    launch("http://127.0.0.1:1/");
    EXPECT_TRUE(engine::log::capturedContains(
        "High contrast: off (high_contrast is auto; no desktop answers: no desktop (headless))"));
    EXPECT_EQ(ui::palette().text.noteDate, ui::Palette{}.text.noteDate);
    EXPECT_EQ(brandPaint, defaultBrandPaint());
}

}  // namespace
