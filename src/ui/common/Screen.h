#pragma once

// The visible area in content units, read from the running device. Screens lay out against
// these rather than the content area, which differs on phones of another aspect.

namespace ui {

struct ScreenMetrics {
    double centerX = 400, centerY = 711;
    double screenLeft = 0, screenTop = 0;
    double screenWidth = 800, screenHeight = 1422;
    double screenRight = 800, screenBottom = 1422;
    double statusBarHeight = 0;
};

// The metrics of the current runtime (defaults when none runs).
ScreenMetrics screen();

}  // namespace ui
