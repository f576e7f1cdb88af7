#pragma once

#include <memory>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

// Shapes draw a fill and an optional stroke. Their own coordinates put the anchor point at the
// origin, so the box is [-ax*w, (1-ax)*w] x [-ay*h, (1-ay)*h].
class Shape : public DisplayObject {
  public:
    using DisplayObject::DisplayObject;
    const Paint& fill() const { return fill_; }
    void setFill(const Paint& p);
    void setFillColor(double r, double g, double b, double a = 1) {
        setFill(Paint::solid({r, g, b, a}));
    }
    void setFillColor(const Color& c) { setFill(Paint::solid(c)); }
    double strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(double w);
    const Color& strokeColor() const { return strokeColor_; }
    void setStrokeColor(double r, double g, double b, double a = 1);
    void setStrokeColor(const Color& c) { setStrokeColor(c.r, c.g, c.b, c.a); }
    Rect box() const;
    Rect localBounds() const override { return box(); }

  private:
    Paint fill_ = Paint::solid({1, 1, 1, 1});
    double strokeWidth_ = 0;
    Color strokeColor_{0, 0, 0, 1};
};

class RectShape : public Shape {
  public:
    RectShape(double w, double h) : Shape(Kind::Rect) { width_ = w, height_ = h; }
};

class RoundedRectShape : public Shape {
  public:
    RoundedRectShape(double w, double h, double radius)
        : Shape(Kind::RoundedRect), cornerRadius(radius) {
        width_ = w, height_ = h;
    }
    double cornerRadius;
    bool hitTestLocal(Point p) const override;
};

class CircleShape : public Shape {
  public:
    explicit CircleShape(double radius) : Shape(Kind::Circle), radius_(radius) {
        width_ = height_ = radius * 2;
    }
    double radius() const { return radius_; }
    void setRadius(double r);
    bool hitTestLocal(Point p) const override;

  private:
    double radius_;
};

// A closed polygon of vertices given relative to the centre of their bounding box.
class PolygonShape : public Shape {
  public:
    explicit PolygonShape(std::vector<Point> vertices);
    const std::vector<Point>& vertices() const { return vertices_; }  // own coordinates
    bool hitTestLocal(Point p) const override;

  private:
    std::vector<Point> vertices_;
};

// A line through points, in the line's own coordinates (the first point at the origin).
class LineShape : public Shape {
  public:
    explicit LineShape(std::vector<Point> points);
    const std::vector<Point>& points() const { return points_; }
    void append(Point p);
    Rect localBounds() const override;
    bool hitTestLocal(Point p) const override;

  private:
    std::vector<Point> points_;
};

namespace display {
std::shared_ptr<RectShape> newRect(double w, double h);
std::shared_ptr<RoundedRectShape> newRoundedRect(double w, double h, double radius);
std::shared_ptr<CircleShape> newCircle(double radius);
// Flat list x1, y1, x2, y2, ...
std::shared_ptr<PolygonShape> newPolygon(const std::vector<double>& flat);
std::shared_ptr<LineShape> newLine(const std::vector<double>& flat);
GroupRef newGroup();
std::shared_ptr<Container> newContainer(double w, double h);
// Inserts child into parent (when given) and returns child.
template <class T>
std::shared_ptr<T> into(const GroupRef& parent, std::shared_ptr<T> child) {
    if (parent) parent->insert(child);
    return child;
}
}  // namespace display

}  // namespace engine
