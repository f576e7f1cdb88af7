// The device: the content area for a screen's aspect ratio and the letterbox.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/transition/Transition.h"

using namespace engine;

// Screen size in pixels, then the content size expected for it.
struct AreaCase {
    int pw, ph, w, h;
};
// GoogleTest finds this by argument type and uses it to show a failing case as, for example,
// 1080x1920 instead of raw bytes.
void PrintTo(const AreaCase& c, std::ostream* os) {
    *os << c.pw << "x" << c.ph;
}
class ContentAreaTest : public ::testing::TestWithParam<AreaCase> {};
TEST_P(ContentAreaTest, FollowsAspectRatio) {
    const auto c = GetParam();
    const auto a = contentAreaFor(c.pw, c.ph);
    EXPECT_EQ(a.width, c.w);
    EXPECT_EQ(a.height, c.h);
}
// Narrow screens get a width of 800 and a height that follows the shape: 800 * 1920 / 1080 is
// 1422.2, so 1422, and 800 * 2436 / 1125 gives 1732. The 3:4 screen gets 900 by 1200 instead.
INSTANTIATE_TEST_SUITE_P(Screens, ContentAreaTest,
                         ::testing::Values(AreaCase{1080, 1920, 800, 1422},
                                           AreaCase{1536, 2048, 900, 1200},
                                           AreaCase{640, 960, 800, 1200},
                                           AreaCase{1125, 2436, 800, 1732}));

TEST(Device, LetterboxCoversTheScreen) {
    const Device d = Device::make("ios", 1536, 2048, false);
    EXPECT_EQ(d.platform, "ios");
    EXPECT_NEAR(d.actualWidth * d.scale, 1536, 1e-6);
    EXPECT_NEAR(d.actualHeight * d.scale, 2048, 1e-6);
    EXPECT_LE(d.originX, 0);
    // The origin is zero or negative, and its size is the margin on each side, so the content plus
    // two margins fills the screen's width.
    EXPECT_NEAR(d.content.width - 2 * d.originX, d.actualWidth, 1e-6);
}

// Windows too wide for a phone keep their height and get 9/16 of it as width, rounded: 1080 gives
// 607.5, so 608, and 1000 gives 562.5, so 563.
TEST(Device, AWindowShowsAPortraitPhoneScreenWhateverItsShape) {
    struct Case {
        int w, h, phoneW, phoneH;
    } cases[] = {
        {1080, 1920, 1080, 1920},                           // a phone's own shape
        {640, 960, 640, 960},                               // 3:2, still a phone
        {1125, 2436, 1125, 2436}, {1920, 1080, 608, 1080},  // landscape: as tall, 9:16
        {1440, 1080, 608, 1080},                            // 4:3 landscape
        {1536, 2048, 1152, 2048},                           // 3:4 portrait: too wide for a phone
        {1000, 1000, 563, 1000},
    };
    for (const Case& c : cases) {
        const PixelSize p = phoneScreenIn(c.w, c.h);
        EXPECT_EQ(p.width, c.phoneW) << c.w << "x" << c.h;
        EXPECT_EQ(p.height, c.phoneH) << c.w << "x" << c.h;
        // The 1536x2048 window would have a content width of 900 by itself; narrowed to 1152x2048
        // it gets 800 like the others.
        EXPECT_EQ(contentAreaFor(p.width, p.height).width, 800) << c.w << "x" << c.h;
    }
}
