#include "ui/common/Screen.h"

#include "core/ScreenMetrics.h"
#include "engine/runtime/Runtime.h"

namespace ui {

ScreenMetrics screen() {
    ScreenMetrics m;
    if (!engine::Runtime::exists()) return m;
    // The app-wide metrics are the one place they are worked out.
    refreshScreenMetrics();
    m.centerX = centerX;
    m.centerY = centerY;
    m.screenLeft = screenLeft;
    m.screenTop = screenTop;
    m.screenWidth = screenWidth;
    m.screenHeight = screenHeight;
    m.screenRight = screenRight;
    m.screenBottom = screenBottom;
    m.statusBarHeight = engine::Runtime::current().device().statusBarHeight;
    return m;
}

}  // namespace ui
