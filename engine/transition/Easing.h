#pragma once

#include <functional>
#include <string>

namespace engine::easing {

// An easing maps progress 0..1 to eased progress (0 -> 0, 1 -> 1).
using Fn = std::function<double(double)>;

double linear(double t);
double inQuad(double t);
double outQuad(double t);
double inOutQuad(double t);
double inCubic(double t);
double outCubic(double t);
double inOutCubic(double t);
double outBack(double t);
double outExpo(double t);
// By name ("linear", "inQuad", "outQuad", "inOutQuad", "inCubic", ...); linear when unknown.
Fn byName(const std::string& name);

}  // namespace engine::easing
