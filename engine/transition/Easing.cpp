/*
 * Easing curves as stateless functions of progress, with a lookup for callers that hold a curve's
 * name. They expect t to be within 0..1 already.
 */
#include "engine/transition/Easing.h"

#include <cmath>
#include <map>

namespace engine::easing {

double linear(double t) {
    return t;
}
double inQuad(double t) {
    return t * t;
}
double outQuad(double t) {
    return t * (2 - t);
}
double inOutQuad(double t) {
    // The halves meet at t = 0.5, where both formulas give 0.5.
    return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
}
double inCubic(double t) {
    return t * t * t;
}
double outCubic(double t) {
    const double u = t - 1;
    return u * u * u + 1;
}
double inOutCubic(double t) {
    if (t < 0.5) return 4 * t * t * t;
    // Maps the second half onto -1..0: t = 0.75 gives u = -0.5 and a result of 0.9375.
    const double u = 2 * t - 2;
    return 0.5 * u * u * u + 1;
}
// Overshoots before settling: t = 0.5 already gives about 1.088, so users of the result must
// accept values above 1.
double outBack(double t) {
    const double s = 1.70158, u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}
double outExpo(double t) {
    // The formula alone would stop at about 0.999 for t = 1, hence the explicit end value.
    return t >= 1 ? 1 : 1 - std::pow(2, -10 * t);
}

Fn byName(const std::string& name) {
    static const std::map<std::string, double (*)(double)> table = {
        {"linear", linear},         {"inQuad", inQuad},   {"outQuad", outQuad},
        {"inOutQuad", inOutQuad},   {"inCubic", inCubic}, {"outCubic", outCubic},
        {"inOutCubic", inOutCubic}, {"outBack", outBack}, {"outExpo", outExpo}};
    auto it = table.find(name);
    // The match is exact, including case; the fallback means the result can always be called.
    return it == table.end() ? Fn(linear) : Fn(it->second);
}

}  // namespace engine::easing
