#include "ui/common/Palette.h"

namespace ui {

namespace {

Palette& current() {
    static Palette p;
    return p;
}

}  // namespace

const Palette& palette() {
    return current();
}

void usePalette(const Palette& p) {
    current() = p;
    brandPaint = p.brand;
}

}  // namespace ui
