// A shape the size of the screen is drawn directly instead of from a copy of itself (8 MB for a
// backdrop); smaller shapes keep their copies. Both look the same either way.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

TEST(LargeShapes, AScreenSizedBackdropKeepsNoCopyAndASmallShapeDoes) {
    HeadlessRuntime rt;
    const Device& d = rt.device();
    const Paint fade = Paint::gradient({1, 0, 0, 1}, {0, 0, 1, 1}, "down");
    auto backdrop = display::newRect(d.actualWidth, d.actualHeight);
    backdrop->setAnchor(0, 0);
    backdrop->setPosition(d.originX, d.originY);
    backdrop->setFill(fade);
    auto card = display::newRoundedRect(200, 100, 12);
    card->setPosition(400, 700);
    card->setFill(fade);
    rt.stage()->insert(backdrop);
    rt.stage()->insert(card);
    QImage frame(d.pixelWidth, d.pixelHeight, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&frame);
        render::renderTree(p, *rt.stage(), d);
    }
    EXPECT_EQ(backdrop->renderCache(), nullptr);
    EXPECT_NE(card->renderCache(), nullptr);
    // The backdrop's fade, top to bottom.
    EXPECT_GT(frame.pixelColor(5, 2).red(), 250);
    EXPECT_GT(frame.pixelColor(5, d.pixelHeight - 3).blue(), 250);
}

}  // namespace
}  // namespace engine
