#pragma once

#include <string>

namespace engine {

// The content area: the app's coordinate space, scaled to the screen with letterboxing.
struct ContentArea {
    int width = 800;
    int height = 1422;
};

// With r = pixel height / pixel width: width 800 when r > 1.5, else floor(1200 / r);
// height 1200 when r < 1.5, else floor(800 x r).
ContentArea contentAreaFor(int pixelWidth, int pixelHeight);

// The phone screen a window of that many pixels shows, letterboxed in it: the window's own size
// when it is phone-shaped (at least 1.5 times as tall as wide, as phones are), else a 9:16
// portrait screen as tall as the window. A wide window (1920 x 1080: 608 x 1080) or a 3:4 one
// (1536 x 2048: 1152 x 2048) shows the phone's screen, not a wide canvas.
struct PixelSize {
    int width = 0;
    int height = 0;
};
PixelSize phoneScreenIn(int windowWidth, int windowHeight);

// Facts about the device the app runs on.
struct Device {
    std::string platform = "android";  // "android" or "ios"
    bool isSimulator = false;
    int pixelWidth = 1080;
    int pixelHeight = 1920;
    ContentArea content;         // contentWidth / contentHeight
    double scale = 1;            // pixels per content unit (uniform letterbox scale)
    double originX = 0;          // the visible area's left edge in content units (<= 0)
    double originY = 0;          // its top edge
    double actualWidth = 800;    // visible width in content units
    double actualHeight = 1422;  // visible height in content units
    double statusBarHeight = 0;  // content units

    static Device make(const std::string& platform, int pixelWidth, int pixelHeight,
                       bool simulator);
    // The content units per screen pixel the images are drawn at ("@2x" from 2).
    double imageScaleFactor() const { return scale; }
};

}  // namespace engine
