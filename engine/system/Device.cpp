/*
 * Derives the app's coordinate space from a screen's pixel size. Device::make first picks the
 * content area, then the scale that fits it on the screen, and from these the visible area and its
 * origin. Sizes below 1 are raised to 1 beforehand, so the divisions have no zero.
 */
#include "engine/system/Device.h"

#include <algorithm>
#include <cmath>

namespace engine {

ContentArea contentAreaFor(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return {};
    const double r = static_cast<double>(pixelHeight) / pixelWidth;
    ContentArea a;
    // 1080 x 1920 has r = 1.78 and gives 800 x 1422; 1536 x 2048 has r = 1.33 and gives 900 x
    // 1200.
    a.width = r > 1.5 ? 800 : static_cast<int>(std::floor(1200 / r));
    a.height = r < 1.5 ? 1200 : static_cast<int>(std::floor(800 * r));
    return a;
}

PixelSize phoneScreenIn(int windowWidth, int windowHeight) {
    const int w = std::max(1, windowWidth), h = std::max(1, windowHeight);
    if (h >= 1.5 * w) return {w, h};
    return {std::max(1, static_cast<int>(std::lround(h * 9.0 / 16))), h};
}

Device Device::make(const std::string& platform, int pw, int ph, bool simulator) {
    Device d;
    d.platform = platform == "ios" ? "ios" : "android";
    d.isSimulator = simulator;
    d.pixelWidth = std::max(1, pw);
    d.pixelHeight = std::max(1, ph);
    d.content = contentAreaFor(d.pixelWidth, d.pixelHeight);
    // The smaller ratio lets the whole content area fit. The other axis then shows more than the
    // content, split evenly between both sides, which makes its origin negative.
    d.scale = std::min(static_cast<double>(d.pixelWidth) / d.content.width,
                       static_cast<double>(d.pixelHeight) / d.content.height);
    d.actualWidth = d.pixelWidth / d.scale;
    d.actualHeight = d.pixelHeight / d.scale;
    d.originX = (d.content.width - d.actualWidth) / 2;
    d.originY = (d.content.height - d.actualHeight) / 2;
    if (std::abs(d.originX) < 1e-6) d.originX = 0;
    if (std::abs(d.originY) < 1e-6) d.originY = 0;
    // A phone's status bar is about 3.3 % of its height (24 dp on a 1920-pixel Android phone;
    // 44 points on a 2436-pixel iPhone).
    const double barPixels = d.platform == "ios" && d.pixelHeight >= 2400 ? d.pixelHeight * 0.054
                                                                          : d.pixelHeight * 0.033;
    d.statusBarHeight = std::round(barPixels / d.scale);
    return d;
}

}  // namespace engine
