#pragma once

#include <string>

namespace engine {

// A colour with components from 0 to 1.
struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;
};

// A fill: nothing, one colour, or a linear gradient of two colours. The gradient runs from
// color1 to color2 in its direction: "down" (color1 at the top), "up", "left" (color1 at the
// right), "right", or an angle in degrees, clockwise, where 0 is "down" and 90 is "left".
struct Paint {
    enum class Kind { None, Solid, Gradient };
    Kind kind = Kind::None;
    Color color1;
    Color color2;
    double angle = 0;

    static Paint none() { return {}; }
    static Paint solid(Color c) { return {Kind::Solid, c, c, 0}; }
    static Paint gradient(Color from, Color to, const std::string& direction);
    static Paint gradient(Color from, Color to, double angleDegrees) {
        return {Kind::Gradient, from, to, angleDegrees};
    }
    bool operator==(const Paint&) const = default;
};

}  // namespace engine
