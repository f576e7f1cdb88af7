/*
 * Gives shapes their size, bounds and hit areas, and builds them from plain numbers. The setters
 * return early when the value is the one already held, and otherwise drop the render cache. Hit
 * tests take a point in the shape's own coordinates, where the anchor is the origin, so they start
 * from box() or shift the point first. Polygons and lines rebase their points on construction and
 * take width and height from the bounds of those points.
 */
#include "engine/display/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Shape::setFill(const Paint& p) {
    if (fill_ == p) return;
    fill_ = p;
    invalidateRenderCache();
}
void Shape::setStrokeWidth(double w) {
    if (strokeWidth_ == w) return;
    changed();  // a wider stroke draws beyond the old area
    strokeWidth_ = w;
    invalidateRenderCache();
}
void Shape::setStrokeColor(double r, double g, double b, double a) {
    const Color c{r, g, b, a};
    if (strokeColor_ == c) return;
    strokeColor_ = c;
    invalidateRenderCache();
}
Rect Shape::box() const {
    const double w = width(), h = height();
    return {-anchorX() * w, -anchorY() * h, w, h};
}

// The radius is cut to half the shorter side, which also keeps the clamp ranges below the right
// way round. A 100 x 40 box with radius 30 uses 20; with a centred anchor, the point (48, 18) is
// nearest to the arc centre (30, 0), and 18² + 18² = 648 is over 400, so it misses.
bool RoundedRectShape::hitTestLocal(Point p) const {
    const Rect b = box();
    if (!b.contains(p)) return false;
    const double r = std::min({cornerRadius, b.w / 2, b.h / 2});
    if (r <= 0) return true;
    // Outside a corner's quarter circle misses.
    const double cx = std::clamp(p.x, b.x + r, b.right() - r);
    const double cy = std::clamp(p.y, b.y + r, b.bottom() - r);
    const double dx = p.x - cx, dy = p.y - cy;
    return dx * dx + dy * dy <= r * r;
}

void CircleShape::setRadius(double r) {
    if (radius_ == r) return;
    radius_ = r;
    width_ = height_ = r * 2;
    invalidateRenderCache();
}

bool CircleShape::hitTestLocal(Point p) const {
    const Rect b = box();
    const double cx = b.x + radius_, cy = b.y + radius_;
    const double dx = p.x - cx, dy = p.y - cy;
    return dx * dx + dy * dy <= radius_ * radius_;
}

namespace {
Rect boundsOf(const std::vector<Point>& pts) {
    return engine::boundsOf(pts.data(), pts.size());
}
}  // namespace

// Vertices (10,10), (30,10), (20,30) have the centre (20,20) and become (-10,-10), (10,-10),
// (0,10). Their original place is not stored.
PolygonShape::PolygonShape(std::vector<Point> vertices) : Shape(Kind::Polygon) {
    const Rect b = boundsOf(vertices);
    width_ = b.w;
    height_ = b.h;
    // Vertices are kept relative to the bounding box centre.
    for (Point& p : vertices) p = {p.x - (b.x + b.w / 2), p.y - (b.y + b.h / 2)};
    vertices_ = std::move(vertices);
}

bool PolygonShape::hitTestLocal(Point p) const {
    // Own coordinates put the anchor at the origin; vertices are centre-based.
    const Point q{p.x + (anchorX() - 0.5) * width_, p.y + (anchorY() - 0.5) * height_};
    bool inside = false;
    // Even-odd rule: each edge crossed to the right of the point flips the answer. With no
    // vertices j wraps round, but the loop body is not entered.
    for (std::size_t i = 0, j = vertices_.size() - 1; i < vertices_.size(); j = i++) {
        const Point& a = vertices_[i];
        const Point& b = vertices_[j];
        // The first test skips horizontal edges, so the division never sees a zero height.
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

LineShape::LineShape(std::vector<Point> points) : Shape(Kind::Line) {
    if (!points.empty()) {
        const Point o = points[0];
        for (Point& p : points) p = {p.x - o.x, p.y - o.y};
    }
    points_ = std::move(points);
    const Rect b = boundsOf(points_);
    width_ = b.w;
    height_ = b.h;
    // A line shows by its stroke alone, while a Shape starts with stroke width 0 and a white fill.
    setStrokeWidth(1);
    setFill(Paint::none());
}

// Takes a point in the line's own coordinates. On an empty line the origin is stored in place of
// the values passed, as the first point is the origin by definition.
void LineShape::append(Point p) {
    if (points_.empty()) {
        points_.push_back({0, 0});
    } else {
        points_.push_back(p);
    }
    const Rect b = boundsOf(points_);
    width_ = b.w;
    height_ = b.h;
    changed();
}

// Ignores the anchor, unlike box(). A line from (0,0) to (100,0) with stroke 4 gives -2, -2, 104 x
// 4.
Rect LineShape::localBounds() const {
    Rect b = boundsOf(points_);
    const double s = strokeWidth() / 2;
    return {b.x - s, b.y - s, b.w + 2 * s, b.h + 2 * s};
}

bool LineShape::hitTestLocal(Point p) const {
    // Thin lines still get a reach of 4 units to each side.
    const double tol = std::max(strokeWidth() / 2, 4.0);
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const Point a = points_[i - 1], b = points_[i];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        // t is the nearest place along the segment, clamped to its ends; a segment of zero length
        // is treated as its point a.
        double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
        if (ex * ex + ey * ey <= tol * tol) return true;
    }
    return false;
}

namespace display {

std::shared_ptr<RectShape> newRect(double w, double h) {
    return std::make_shared<RectShape>(w, h);
}
std::shared_ptr<RoundedRectShape> newRoundedRect(double w, double h, double radius) {
    return std::make_shared<RoundedRectShape>(w, h, radius);
}
std::shared_ptr<CircleShape> newCircle(double radius) {
    return std::make_shared<CircleShape>(radius);
}
std::shared_ptr<PolygonShape> newPolygon(const std::vector<double>& flat) {
    std::vector<Point> pts;
    // Stops before an unpaired last number, which is ignored.
    for (std::size_t i = 0; i + 1 < flat.size(); i += 2) pts.push_back({flat[i], flat[i + 1]});
    return std::make_shared<PolygonShape>(std::move(pts));
}
std::shared_ptr<LineShape> newLine(const std::vector<double>& flat) {
    std::vector<Point> pts;
    for (std::size_t i = 0; i + 1 < flat.size(); i += 2) pts.push_back({flat[i], flat[i + 1]});
    // Must be read before pts is moved from. Together with the zero anchor it puts the line back
    // where the list had it.
    const Point first = pts.empty() ? Point{} : pts[0];
    auto line = std::make_shared<LineShape>(std::move(pts));
    line->setAnchor(0, 0);
    line->setPosition(first.x, first.y);
    return line;
}
GroupRef newGroup() {
    return Group::create();
}
std::shared_ptr<Container> newContainer(double w, double h) {
    return Container::create(w, h);
}

}  // namespace display
}  // namespace engine
