/*
 * Turns sRGB colours into luminances and contrast ratios, flattening a see-through text onto its
 * ground first.
 */
#include "ui/common/Contrast.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {
// The sRGB curve is linear near black and a power above; components run 0 to 1, so 0.5 gives about
// 0.214.
double linear(double component) {
    return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}
}  // namespace

double relativeLuminance(const engine::Color& c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

engine::Color over(const engine::Color& top, const engine::Color& below) {
    const double a = top.a + below.a * (1 - top.a);
    // Both fully transparent: leave before mix divides by zero.
    if (a <= 0) return engine::Color{.a = 0};
    auto mix = [&](double t, double b) { return (t * top.a + b * below.a * (1 - top.a)) / a; };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b), a};
}

double contrastRatio(const engine::Color& text, const engine::Color& ground) {
    engine::Color solid = ground;
    solid.a = 1;
    const double lt = relativeLuminance(over(text, solid)), lg = relativeLuminance(solid);
    return (std::max(lt, lg) + 0.05) / (std::min(lt, lg) + 0.05);
}

}  // namespace ui
