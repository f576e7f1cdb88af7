#pragma once

// How well a text reads against what it is drawn on, as the web's accessibility guidelines
// measure it: the contrast ratio of two relative luminances, from 1:1 (the same) to 21:1 (black
// on white). 4.5:1 is the least for body text.
//
//   contrastRatio(black, white)            = 21
//   contrastRatio(hex(0x767676), white)    = 4.54   the lightest grey that passes on white
//   contrastRatio(hex(0x777777), white)    = 4.48
//   contrastRatio(grey(0, 0.5), white)     = 3.98   half-transparent black reads as mid grey

#include "engine/display/Paint.h"

namespace ui {

// 0 (black) to 1 (white): the sRGB components linearised and weighted 0.2126, 0.7152, 0.0722.
// The colour's alpha is ignored.
double relativeLuminance(const engine::Color& c);

// top drawn over below ("source over"); opaque when below is.
engine::Color over(const engine::Color& top, const engine::Color& below);

// (L1 + 0.05) / (L2 + 0.05), the lighter over the darker, of the text (drawn over the ground
// with its alpha) and the ground (taken as opaque).
double contrastRatio(const engine::Color& text, const engine::Color& ground);

}  // namespace ui
