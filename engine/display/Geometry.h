/*
 * Points, rectangles and affine transforms as plain values in doubles, with y growing downwards. A
 * rectangle with a width or height of zero or less counts as empty. Transforms act on points, and
 * a rectangle goes through one by its four corners, whose bounds are the result.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

struct Point {
    double x = 0, y = 0;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    // All four edges count as inside, unlike in intersects(): {0, 0, 10, 10} contains x = 10 but
    // does not intersect {10, 0, 5, 5}.
    bool contains(Point p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    Rect united(const Rect& o) const {
        // An empty rectangle adds nothing, not even its position, so a union can start from Rect{}
        // without taking in the origin.
        if (empty()) return o;
        if (o.empty()) return *this;
        const double l = std::min(x, o.x), t = std::min(y, o.y);
        return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
    }
    bool intersects(const Rect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
    // The common part (an empty rectangle when they do not meet).
    Rect intersected(const Rect& o) const {
        if (!intersects(o)) return {};
        const double l = std::max(x, o.x), t = std::max(y, o.y);
        return {l, t, std::min(right(), o.right()) - l, std::min(bottom(), o.bottom()) - t};
    }
    // A negative d shrinks: {0, 0, 10, 10} by -5 gives {5, 5, 0, 0}, which is empty.
    Rect inflated(double d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }
};

// The smallest rectangle holding every point (an empty one for no points).
inline Rect boundsOf(const Point* points, std::size_t count) {
    if (count == 0) return {};
    double l = points[0].x, t = points[0].y, r = l, b = t;
    for (std::size_t i = 1; i < count; ++i) {
        l = std::min(l, points[i].x);
        t = std::min(t, points[i].y);
        r = std::max(r, points[i].x);
        b = std::max(b, points[i].y);
    }
    return {l, t, r - l, b - t};
}

// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Transform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Transform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Transform rotate(double degrees) {
        const double r = degrees * M_PI / 180.0;
        const double cs = std::cos(r), sn = std::sin(r);
        // With y downwards this turns clockwise: 90 degrees takes (1, 0) to (0, 1).
        return {cs, sn, -sn, cs, 0, 0};
    }
    // (this * o)(p) = this(o(p))
    Transform operator*(const Transform& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Point map(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool invertible() const { return std::abs(a * d - b * c) > 1e-12; }
    Transform inverted() const {
        const double det = a * d - b * c;
        // With no usable inverse, the all-zero result sends every point to (0, 0); invertible()
        // tells beforehand.
        if (std::abs(det) < 1e-12) return {0, 0, 0, 0, 0, 0};
        const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The translation is undone through the inverted matrix: scale 2 with tx = 10 gives ia =
        // 0.5 and tx = -5, so 3 maps to 16 and back to 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    Rect mapRect(const Rect& r) const {
        const Point p[4] = {map({r.x, r.y}), map({r.right(), r.y}), map({r.x, r.bottom()}),
                            map({r.right(), r.bottom()})};
        return boundsOf(p, 4);
    }
};

}  // namespace engine
