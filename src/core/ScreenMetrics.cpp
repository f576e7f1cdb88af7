/*
 * Holds the layout metrics as plain globals with usable starting values, which stay in force until
 * a refresh finds a running engine.
 */
#include "core/ScreenMetrics.h"

#include "engine/runtime/Runtime.h"

double centerX = 400;
double centerY = 711;
double screenWidth = 800;
double screenHeight = 1422;
double screenLeft = 0;
double screenRight = 800;
double screenTop = 0;
double screenBottom = 1422;

void refreshScreenMetrics() {
    if (!engine::Runtime::exists()) return;
    const engine::Device& d = engine::Runtime::current().device();
    centerX = d.content.width / 2.0;
    centerY = d.content.height / 2.0;
    screenLeft = d.originX;
    screenTop = d.originY;
    // The origin counts on both sides: originX -50 with content width 800 gives width 900 and
    // right edge 850.
    screenWidth = d.content.width - 2 * screenLeft;
    screenHeight = d.content.height - 2 * screenTop;
    screenRight = screenLeft + screenWidth;
    screenBottom = screenTop + screenHeight;
}
