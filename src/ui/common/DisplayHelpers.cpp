#include "ui/common/DisplayHelpers.h"

#include <algorithm>

namespace ui {

void adjustImage(engine::DisplayObject* image, double boxWidth, double boxHeight) {
    if (!image) return;
    const double w = image->width(), h = image->height();
    if (w <= 0 || h <= 0) return;
    const double a = w / h;
    const double tw = std::min(boxWidth, boxHeight * a);
    const double th = tw / a;
    image->setScale(tw / w, th / h);
}

void dropLastCharacter(std::string& s) {
    if (s.empty()) return;
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

void trimText(engine::Text& text, double maxWidth) {
    std::string t = text.text();
    bool dropped = false;
    while (!t.empty() && text.contentWidth() > maxWidth) {
        dropLastCharacter(t);
        text.setText(t);
        dropped = true;
    }
    if (dropped) text.setText(t + "...");
}

}  // namespace ui
