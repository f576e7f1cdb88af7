/*
 * Sizes images, shortens texts and builds small display objects for screens and list rows.
 * trimText cuts through dropLastCharacter, so a text is shortened by whole UTF-8 characters; the
 * other helpers stand alone.
 */
#include "ui/common/DisplayHelpers.h"

#include <algorithm>

#include "ui/common/Screen.h"

namespace ui {

void adjustImage(engine::DisplayObject* image, double boxWidth, double boxHeight) {
    if (!image) return;
    const double w = image->width(), h = image->height();
    if (w <= 0 || h <= 0) return;
    const double a = w / h;
    // The tighter side decides: a 400 x 200 image in a 200 x 200 box has a = 2, so tw = min(200,
    // 400) = 200, th = 100 and both scales are 0.5.
    const double tw = std::min(boxWidth, boxHeight * a);
    const double th = tw / a;
    image->setScale(tw / w, th / h);
}

void dropLastCharacter(std::string& s) {
    if (s.empty()) return;
    // Walks back over continuation bytes (10xxxxxx) to the lead byte: for "aé", 3 bytes, i goes
    // from 2 to 1 and "a" is left.
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

void trimText(engine::Text& text, double maxWidth) {
    std::string t = text.text();
    bool dropped = false;
    // contentWidth measures the object and not t, so each shorter text must be set before the next
    // check.
    while (!t.empty() && text.contentWidth() > maxWidth) {
        dropLastCharacter(t);
        text.setText(t);
        dropped = true;
    }
    if (dropped) text.setText(t + "...");
}

std::shared_ptr<engine::RectShape> addScreenBackground(const engine::GroupRef& parent,
                                                       const engine::Color& colour) {
    const ScreenMetrics s = screen();
    auto bg = engine::display::newRect(s.screenWidth, s.screenHeight);
    bg->setAnchor(0, 0);
    bg->setPosition(s.screenLeft, s.screenTop);
    bg->setFill(engine::Paint::solid(colour));
    if (parent) parent->insert(bg);
    return bg;
}

std::shared_ptr<engine::Text> addRowText(const engine::GroupRef& row, const std::string& text,
                                         const engine::FontSpec& font, const engine::Color& color,
                                         double x, double y, double anchorX) {
    auto t = engine::display::newText(text, font);
    t->setColor(color.r, color.g, color.b, color.a);
    t->setAnchor(anchorX, 0.5);
    t->setPosition(x, y);
    row->insert(t);
    return t;
}

}  // namespace ui
