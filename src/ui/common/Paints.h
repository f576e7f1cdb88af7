#pragma once

// Paint records as the app writes them ({"type": "gradient", "color1": [r, g, b(, a)],
// "color2": [...], "direction": "up" or degrees}) and the engine's paints they stand for.

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/display/Paint.h"

namespace ui {

// A colour list [r, g, b(, a)] with components 0..1; anything else is opaque black.
engine::Color toColor(const nlohmann::json& components);
// A gradient record, a colour list (solid), or null / anything else (no fill).
engine::Paint toPaint(const nlohmann::json& record);
nlohmann::json gradientRecord(const nlohmann::json& color1, const nlohmann::json& color2,
                              const nlohmann::json& direction);
// The brand paint in effect now (the global record).
engine::Paint brandFill();
// A colour from getRGBcolor's hex texts.
engine::Color hexColor(std::string_view hex, double alpha = 1);
// 0xRRGGBB as a colour, the same as hexColor("#RRGGBB"): hex(0x0077FF) is {0, 0.467, 1, 1}.
constexpr engine::Color hex(std::uint32_t rgb, double alpha = 1) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}
constexpr engine::Color grey(double level, double alpha = 1) {
    return {level, level, level, alpha};
}

}  // namespace ui
