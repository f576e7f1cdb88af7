/*
 * Turns a direction's name into the gradient's angle; a name it does not know counts as "down".
 */
#include "engine/display/Paint.h"

namespace engine {

Paint Paint::gradient(Color from, Color to, const std::string& direction) {
    double angle = 0;  // "down"
    if (direction == "up")
        angle = 180;
    else if (direction == "left")
        angle = 90;
    else if (direction == "right")
        angle = 270;
    return {Kind::Gradient, from, to, angle};
}

}  // namespace engine
