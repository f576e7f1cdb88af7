#pragma once

// Private to the engine: draws the display tree with QPainter (both runtimes use it).
#include <QPainter>
#include <functional>

#include "engine/display/DisplayObject.h"
#include "engine/system/Device.h"

namespace engine::render {

struct Stats {
    int drawn = 0;
    int culled = 0;
};

// Draws root (content coordinates) onto a painter whose device is pixelWidth x pixelHeight,
// letterboxed as the device says. The background is cleared to black first.
Stats renderTree(QPainter& painter, const Group& root, const Device& device);
// The same inside area (pixels) only, over what the device already shows there; every object
// keeps where it was drawn, for damage tracking (see engine/display/Damage.h). `black`: the
// area is black already (a new frame), so it is not cleared again.
Stats renderArea(QPainter& painter, const Group& root, const Device& device, const QRect& area,
                 bool black = false);
// The device's content coordinates -> pixels.
QTransform contentToPixels(const Device& device);

// Draws one subtree with the painter's current transform as the content transform.
void renderObject(QPainter& painter, const DisplayObject& obj, const QTransform& parent,
                  double parentAlpha, const QRectF& viewport, Stats& stats);

// The keyboard's focus ring around a box (in the painter's coordinates, `unit` of them to a
// content unit): an amber band with a near-black edge inside and out, so it shows on the app's
// blues, on white and on dark bars alike. focusRingBounds is all it paints.
void drawFocusRing(QPainter& painter, const QRectF& box, double unit);
QRectF focusRingBounds(const QRectF& box, double unit);

QColor toQColor(const Color& c);

}  // namespace engine::render
