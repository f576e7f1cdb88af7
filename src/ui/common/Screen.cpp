#include "ui/common/Screen.h"

#include "engine/core/Runtime.h"

namespace ui {

ScreenMetrics screen() {
    ScreenMetrics m;
    if (!engine::Runtime::exists()) return m;
    const engine::Device& d = engine::Runtime::current().device();
    m.centerX = d.content.width / 2.0;
    m.centerY = d.content.height / 2.0;
    m.screenLeft = d.originX;
    m.screenTop = d.originY;
    m.screenWidth = d.actualWidth;
    m.screenHeight = d.actualHeight;
    m.screenRight = m.screenLeft + m.screenWidth;
    m.screenBottom = m.screenTop + m.screenHeight;
    m.statusBarHeight = d.statusBarHeight;
    return m;
}

}  // namespace ui
