#pragma once

// Shared helpers that act on display objects.

#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"

namespace ui {

// Scales the image uniformly to fit inside the box (nothing when image is null).
void adjustImage(engine::DisplayObject* image, double boxWidth = 200, double boxHeight = 200);
// Drops characters from the end while the text is wider than maxWidth; appends "..." once when
// anything was dropped (the result may then be wider than maxWidth).
void trimText(engine::Text& text, double maxWidth);
// Removes the last UTF-8 character of s (a whole multi-byte sequence, so no broken bytes are
// ever drawn).
void dropLastCharacter(std::string& s);

// A rectangle in one colour over the whole visible screen, inserted into parent (a screen's
// backdrop, under everything it inserts later).
std::shared_ptr<engine::RectShape> addScreenBackground(const engine::GroupRef& parent,
                                                       const engine::Color& colour);

// A line of a list row: the text in one colour, its left edge (anchorX 0; 0.5 its middle, 1 its
// right edge) and vertical middle at (x, y), inserted into row.
std::shared_ptr<engine::Text> addRowText(const engine::GroupRef& row, const std::string& text,
                                         const engine::FontSpec& font, const engine::Color& color,
                                         double x, double y, double anchorX = 0);

}  // namespace ui
