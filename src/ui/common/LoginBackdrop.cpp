/*
 * Lays three layers over the screen, back to front: a plain rectangle, the picture, then the
 * gradient veil, which takes the taps.
 */
#include "ui/common/LoginBackdrop.h"

#include "core/ScreenMetrics.h"
#include "core/UtilsActions.h"
#include "ui/common/CElements.h"
#include "ui/common/Palette.h"

namespace ui {

void addLoginBackdrop(UIBuilder& b, CoverFit fit) {
    const double left = screenLeft, top = screenTop, w = screenWidth, h = screenHeight;
    b.gotoRoot().addRect(w, h).anchor(0, 0).position(left, top).fillColor(palette().underCover);
    b.gotoRoot().addImage("new-images/qv-cover.png");
    if (fit == CoverFit::Fit) {
        b.fitXY(w, 2 * h);
    } else {
        auto cover = b.getCurrentObject();
        // Each axis gets its own factor, so the picture's proportions may change: 500 by 1000 on a
        // 1000 by 2000 screen is scaled by 2 and 4.
        cover->setScale(w / cover->width(), 2 * h / cover->height());
    }
    b.position(centerX, centerY);
    b.gotoRoot()
        .addRect(w, h)
        .anchor(0, 0)
        .position(left, top)
        .fill(CElements::getLoginGradient())
        .alpha(palette().veilOpacity)
        .onTap([] { kbdown(); });
    // Tapping the backdrop only drops the keyboard: no control for a screen reader.
    b.getCurrentObject()->accessRole = engine::AccessRole::None;
}

}  // namespace ui
