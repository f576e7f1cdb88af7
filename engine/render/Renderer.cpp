#include "engine/render/Renderer.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <atomic>
#include <cmath>
#include <compare>
#include <map>
#include <optional>
#include <thread>

#include "engine/core/Threads.h"
#include "engine/display/Damage.h"
#include "engine/display/Image.h"
#include "engine/display/Picture.h"
#include "engine/display/QtFonts.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"

namespace engine::render {

QColor toQColor(const Color& c) {
    return QColor::fromRgbF(static_cast<float>(std::clamp(c.r, 0.0, 1.0)),
                            static_cast<float>(std::clamp(c.g, 0.0, 1.0)),
                            static_cast<float>(std::clamp(c.b, 0.0, 1.0)),
                            static_cast<float>(std::clamp(c.a, 0.0, 1.0)));
}

namespace {

QTransform toQ(const Transform& t) {
    return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty);
}

QBrush brushFor(const Paint& p, const QRectF& box) {
    switch (p.kind) {
        case Paint::Kind::None:
            return Qt::NoBrush;
        case Paint::Kind::Solid:
            return QBrush(toQColor(p.color1));
        case Paint::Kind::Gradient: {
            const double a = p.angle * M_PI / 180.0;
            const double dx = -std::sin(a), dy = std::cos(a);
            const double half = std::abs(box.width() / 2 * dx) + std::abs(box.height() / 2 * dy);
            const QPointF c = box.center();
            QLinearGradient g(c - QPointF(dx, dy) * half, c + QPointF(dx, dy) * half);
            g.setColorAt(0, toQColor(p.color1));
            g.setColorAt(1, toQColor(p.color2));
            return QBrush(g);
        }
    }
    return Qt::NoBrush;
}

void setStroke(QPainter& painter, const Shape& s) {
    if (s.strokeWidth() > 0 && s.strokeColor().a > 0) {
        QPen pen(toQColor(s.strokeColor()));
        pen.setWidthF(s.strokeWidth());
        pen.setJoinStyle(Qt::RoundJoin);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
    } else {
        painter.setPen(Qt::NoPen);
    }
}

void drawShape(QPainter& painter, const Shape& s) {
    const Rect b = s.box();
    const QRectF box(b.x, b.y, b.w, b.h);
    setStroke(painter, s);
    painter.setBrush(brushFor(s.fill(), box));
    switch (s.kind()) {
        case DisplayObject::Kind::Rect:
            painter.setRenderHint(QPainter::Antialiasing, s.rotation() != 0);
            painter.drawRect(box);
            break;
        case DisplayObject::Kind::RoundedRect: {
            painter.setRenderHint(QPainter::Antialiasing, true);
            const double r =
                std::min({static_cast<const RoundedRectShape&>(s).cornerRadius, b.w / 2, b.h / 2});
            painter.drawRoundedRect(box, r, r);
            break;
        }
        case DisplayObject::Kind::Circle:
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawEllipse(box);
            break;
        case DisplayObject::Kind::Polygon: {
            painter.setRenderHint(QPainter::Antialiasing, true);
            const auto& poly = static_cast<const PolygonShape&>(s);
            // Vertices are centre-based; the box puts the anchor at the origin.
            const QPointF off(b.x + b.w / 2, b.y + b.h / 2);
            QPolygonF q;
            for (const Point& p : poly.vertices()) q << QPointF(p.x, p.y) + off;
            painter.drawPolygon(q);
            break;
        }
        case DisplayObject::Kind::Line: {
            painter.setRenderHint(QPainter::Antialiasing, true);
            const auto& line = static_cast<const LineShape&>(s);
            QPolygonF q;
            for (const Point& p : line.points()) q << QPointF(p.x, p.y);
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(q);
            break;
        }
        default:
            break;
    }
}

Qt::Alignment alignFor(const std::string& a) {
    if (a == "center") return Qt::AlignHCenter;
    if (a == "right") return Qt::AlignRight;
    return Qt::AlignLeft;
}

void drawText(QPainter& painter, const Text& t) {
    if (t.text().empty()) return;
    const Rect b = t.localBounds();
    const QFont font = toQFont(t.font());
    painter.setFont(font);
    painter.setPen(toQColor(t.color()));
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    int flags = static_cast<int>(alignFor(t.align())) | Qt::AlignTop;
    if (t.wrapWidth() > 0) flags |= Qt::TextWordWrap;
    const QString text = t.breaksWords() ? wrappableText(t.text(), font, t.wrapWidth())
                                         : QString::fromStdString(t.text());
    painter.drawText(QRectF(b.x, b.y, b.w, b.h), flags, text);
}

// Multiplied by the tint, then cut back to the picture's own shape.
QImage tinted(const QImage& source, const Color& tint) {
    QImage out = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.setCompositionMode(QPainter::CompositionMode_Multiply);
    p.fillRect(out.rect(), toQColor(tint));
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, source);
    return out;
}

void drawImage(QPainter& painter, const Image& img) {
    const auto pixels = img.pixels();
    if (!pixels) return;
    const Rect b = img.localBounds();
    const QRectF to(b.x, b.y, b.w, b.h);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (img.tint())
        painter.drawImage(to, tinted(*pixels, *img.tint()));
    else
        painter.drawImage(to, *pixels);
}

// A drawn copy of a text or curved shape at the scale it is shown, so a frame only blits it.
struct Sprite {
    QImage image;
    std::shared_ptr<const QImage> decoded;  // a picture's pixels it shows, kept for others
    double sx = 0, sy = 0;
    QPointF origin;  // top-left of the image in the object's own coordinates
};

constexpr double kLargestShapeSprite = 1080.0 * 1920.0 / 4;

// Texts, curves, gradients and pictures drawn at another size than their own are costly to draw
// every frame; a plain rectangle is cheaper to fill than to copy.
bool needsSprite(const DisplayObject& obj) {
    switch (obj.kind()) {
        case DisplayObject::Kind::Text:
        case DisplayObject::Kind::RoundedRect:
        case DisplayObject::Kind::Circle:
        case DisplayObject::Kind::Polygon:
        case DisplayObject::Kind::Image:
            return true;
        case DisplayObject::Kind::Rect:
            return static_cast<const Shape&>(obj).fill().kind == Paint::Kind::Gradient;
        default:
            return false;
    }
}

void drawContent(QPainter& painter, const DisplayObject& obj) {
    if (obj.isShape())
        drawShape(painter, static_cast<const Shape&>(obj));
    else if (obj.kind() == DisplayObject::Kind::Text)
        drawText(painter, static_cast<const Text&>(obj));
    else if (obj.kind() == DisplayObject::Kind::Image)
        drawImage(painter, static_cast<const Image&>(obj));
}

// Objects that look alike share one sprite: the rows of a list share one drawing of their
// background instead of each scaling the file anew, and a screen of alike tiles takes memory for
// one drawn box instead of one each (eight gradient boxes cost a first frame 5 ms of fresh
// memory). Pictures are alike by file, tint, part, bounds and scale; rectangles, rounded
// rectangles and circles by kind, box, corners, fill, stroke and scale. Entries go when the last
// object holding the sprite does.
struct SpriteKey {
    int kind;
    std::uint64_t file;  // pictures only
    std::array<double, 4> tint;
    std::array<double, 8> geometry;  // part of the file or corners and stroke, bounds, scale
    std::array<double, 10> fill;     // kind, colours and angle of a shape's fill
    std::array<double, 4> stroke;
    auto operator<=>(const SpriteKey&) const = default;
};

std::map<SpriteKey, std::weak_ptr<Sprite>>& sharedSprites() {
    static std::map<SpriteKey, std::weak_ptr<Sprite>> sprites;
    return sprites;
}

std::optional<SpriteKey> pictureKey(const DisplayObject& obj, const Rect& lb, double sx,
                                    double sy) {
    if (obj.kind() != DisplayObject::Kind::Image) return std::nullopt;
    const auto& img = static_cast<const Image&>(obj);
    const Rect part = img.sourceRect();
    const Color tint = img.tint().value_or(Color{-1, -1, -1, -1});
    return SpriteKey{static_cast<int>(obj.kind()),
                     img.file().id,
                     {tint.r, tint.g, tint.b, tint.a},
                     {part.x, part.y, lb.x, lb.y, lb.w, lb.h, sx, sy},
                     {},
                     {}};
}

// The shapes alike ones share a copy of: plain boxes, rounded boxes and circles.
bool sharesCopies(DisplayObject::Kind kind) {
    return kind == DisplayObject::Kind::Rect || kind == DisplayObject::Kind::RoundedRect ||
           kind == DisplayObject::Kind::Circle;
}

std::optional<SpriteKey> shapeKey(const DisplayObject& obj, const Rect& lb, double sx, double sy) {
    const DisplayObject::Kind kind = obj.kind();
    if (!sharesCopies(kind)) return std::nullopt;
    const auto& s = static_cast<const Shape&>(obj);
    const double corner = kind == DisplayObject::Kind::RoundedRect
                              ? static_cast<const RoundedRectShape&>(s).cornerRadius
                              : 0;
    const Paint& f = s.fill();
    const Color& c = s.strokeColor();
    return SpriteKey{static_cast<int>(kind),
                     0,
                     {},
                     {corner, s.strokeWidth(), lb.x, lb.y, lb.w, lb.h, sx, sy},
                     {static_cast<double>(f.kind), f.color1.r, f.color1.g, f.color1.b, f.color1.a,
                      f.color2.r, f.color2.g, f.color2.b, f.color2.a, f.angle},
                     {c.r, c.g, c.b, c.a}};
}

std::optional<SpriteKey> sharingKey(const DisplayObject& obj, const Rect& lb, double sx,
                                    double sy) {
    if (auto key = pictureKey(obj, lb, sx, sy)) return key;
    return shapeKey(obj, lb, sx, sy);
}

const Sprite* sharedSprite(const SpriteKey& key, std::shared_ptr<void>& slot) {
    auto& sprites = sharedSprites();
    auto it = sprites.find(key);
    if (it == sprites.end()) return nullptr;
    std::shared_ptr<Sprite> sprite = it->second.lock();
    if (!sprite) return nullptr;
    slot = sprite;
    return sprite.get();
}

void rememberSprite(const SpriteKey& key, const std::shared_ptr<Sprite>& sprite) {
    auto& sprites = sharedSprites();
    if (sprites.size() > 256)
        std::erase_if(sprites, [](const auto& entry) { return entry.second.expired(); });
    sprites[key] = sprite;
}

// A picture first drawn no larger than its file is decoded at the size it is drawn, and that is
// its sprite. One drawn larger, or whose scale changed since (a zoom, a pulse), is drawn from the
// file's own size instead, so an animation decodes nothing more.
std::optional<QSize> decodeSize(const Image& img, const Rect& lb, double sx, double sy) {
    const Rect own = img.sourceRect();
    const long w = std::lround(lb.w * sx), h = std::lround(lb.h * sy);
    if (w < 1 || h < 1 || w > own.w || h > own.h) return std::nullopt;
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

std::shared_ptr<Sprite> decodedSprite(const Image& img, const Rect& lb, double sx, double sy) {
    const std::optional<QSize> size = decodeSize(img, lb, sx, sy);
    if (!size) return nullptr;
    const auto pixels = img.pixels(size->width(), size->height());
    if (!pixels) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->decoded = pixels;
    sprite->image = img.tint() ? tinted(*pixels, *img.tint()) : *pixels;  // else shares them
    sprite->sx = sx;
    sprite->sy = sy;
    sprite->origin = QPointF(lb.x, lb.y);
    return sprite;
}

// A new copy of the object at the scale it is shown; nothing for one drawn directly. Touches
// nothing but the copy, so it may run on any thread while the object stays as it is.
std::shared_ptr<Sprite> paintedSprite(const DisplayObject& obj, const Rect& lb, double sx,
                                      double sy) {
    const double pad = 2;  // room for antialiased edges and strokes
    const double stroke = obj.isShape() ? static_cast<const Shape&>(obj).strokeWidth() / 2 : 0;
    const double w = (lb.w + 2 * stroke) * sx + 2 * pad;
    const double h = (lb.h + 2 * stroke) * sy + 2 * pad;
    if (w > 4096 || h > 4096 || w < 1 || h < 1) return nullptr;  // draw huge ones directly
    // A shape larger than a quarter of the screen is drawn directly: a copy of a backdrop
    // costs 8 MB to save a millisecond of a whole redraw, and the kept frame redraws only what
    // changed anyway.
    if (obj.isShape() && w * h > kLargestShapeSprite) return nullptr;
    auto fresh = std::make_shared<Sprite>();
    fresh->image = QImage(static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h)),
                          QImage::Format_ARGB32_Premultiplied);
    fresh->image.fill(Qt::transparent);
    fresh->sx = sx;
    fresh->sy = sy;
    fresh->origin = QPointF(lb.x - stroke - pad / sx, lb.y - stroke - pad / sy);
    QPainter p(&fresh->image);
    p.scale(sx, sy);
    p.translate(-fresh->origin);
    drawContent(p, obj);
    return fresh;
}

// The copies of shapes a frame draws for the first time, painted on a helper thread while the
// frame draws what comes before them: a copy is fresh memory, which the system maps page by
// page at its first touch (the dashboard's two gradient boxes took 1.5 ms of faults on the
// drawing thread). The drawing takes a copy when it reaches its shape: done, waited for, or
// painted there when the helper has not begun it.
class ShapesAhead {
  public:
    struct Job {
        const DisplayObject* obj;
        Rect lb;
        double sx, sy;
        SpriteKey key;
        std::shared_ptr<Sprite> sprite;
        std::atomic<int> state{0};  // waiting, painting, done
    };

    explicit ShapesAhead(std::vector<std::unique_ptr<Job>> jobs) : jobs_(std::move(jobs)) {
        // Without a thread to be had, the drawing paints them all.
        if (!jobs_.empty())
            helper_ = threadOrNone([this] {
                for (auto& j : jobs_) paint(*j);
            });
    }
    ~ShapesAhead() {
        if (helper_.joinable()) helper_.join();
    }
    ShapesAhead(const ShapesAhead&) = delete;
    ShapesAhead& operator=(const ShapesAhead&) = delete;

    // The copy for key (null: drawn directly), or nothing when it was not asked for.
    std::optional<std::shared_ptr<Sprite>> take(const SpriteKey& key) {
        for (auto& j : jobs_) {
            if (j->key != key) continue;
            paint(*j);
            while (j->state.load(std::memory_order_acquire) != 2) j->state.wait(1);
            return j->sprite;
        }
        return std::nullopt;
    }

  private:
    static void paint(Job& j) {
        int waiting = 0;
        if (!j.state.compare_exchange_strong(waiting, 1)) return;  // taken by the other thread
        j.sprite = paintedSprite(*j.obj, j.lb, j.sx, j.sy);
        j.state.store(2, std::memory_order_release);
        j.state.notify_all();
    }

    std::vector<std::unique_ptr<Job>> jobs_;
    std::thread helper_;
};

ShapesAhead* shapesAhead = nullptr;  // the drawing's, while it runs

const Sprite* spriteFor(const DisplayObject& obj, const Rect& lb, double sx, double sy) {
    auto& slot = obj.renderCache();
    auto* sprite = static_cast<Sprite*>(slot.get());
    if (sprite && std::abs(sprite->sx - sx) < 1e-3 && std::abs(sprite->sy - sy) < 1e-3)
        return sprite;
    const std::optional<SpriteKey> alike = sharingKey(obj, lb, sx, sy);
    if (alike)
        if (const Sprite* shared = sharedSprite(*alike, slot)) return shared;
    if (obj.kind() == DisplayObject::Kind::Image && !sprite)
        if (auto decoded = decodedSprite(static_cast<const Image&>(obj), lb, sx, sy)) {
            slot = decoded;
            rememberSprite(*alike, decoded);
            return decoded.get();
        }
    if (alike && shapesAhead)
        if (auto ahead = shapesAhead->take(*alike)) {
            if (!*ahead) return nullptr;  // drawn directly
            slot = *ahead;
            rememberSprite(*alike, *ahead);
            return ahead->get();
        }
    auto fresh = paintedSprite(obj, lb, sx, sy);
    if (!fresh) return nullptr;
    slot = fresh;
    if (alike) rememberSprite(*alike, fresh);
    return fresh.get();
}

}  // namespace

namespace {

Rect toRect(const QRectF& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

// keep: each object's drawn area is kept for damage tracking (a drawing into a kept frame).
void draw(QPainter& painter, const DisplayObject& obj, const QTransform& parent, double parentAlpha,
          const QRectF& viewport, Stats& stats, bool keep) {
    const double alpha = parentAlpha * obj.alpha();
    if (!obj.isVisible() || alpha <= 0) {
        if (keep) obj.drawState().area = {};
        return;
    }
    const QTransform t = toQ(obj.localTransform()) * parent;
    if (obj.isGroup()) {
        const auto& g = static_cast<const Group&>(obj);
        Rect area;
        if (obj.kind() == DisplayObject::Kind::Container) {
            const Rect c = static_cast<const Container&>(obj).clipRect();
            const QRectF clip(c.x, c.y, c.w, c.h);
            const QRectF onScreen = t.mapRect(clip);
            if (!onScreen.intersects(viewport)) {
                ++stats.culled;
                if (keep) obj.drawState().area = toRect(onScreen).inflated(damage::kEdgeMargin);
                return;
            }
            painter.save();
            painter.setTransform(t);
            painter.setClipRect(clip, Qt::IntersectClip);
            for (const auto& child : g.children()) {
                draw(painter, *child, t, alpha, viewport, stats, keep);
                if (keep) area = area.united(child->drawState().area);
            }
            painter.restore();
            if (keep)
                obj.drawState().area =
                    area.intersected(toRect(onScreen).inflated(damage::kEdgeMargin));
        } else {
            for (const auto& child : g.children()) {
                draw(painter, *child, t, alpha, viewport, stats, keep);
                if (keep) area = area.united(child->drawState().area);
            }
            if (keep) obj.drawState().area = area;
        }
        return;
    }
    const Rect lb = obj.localBounds();
    const QRectF onScreen = t.mapRect(QRectF(lb.x, lb.y, lb.w, lb.h));
    if (keep) {
        const double stroke = obj.isShape() ? static_cast<const Shape&>(obj).strokeWidth() / 2 : 0;
        obj.drawState().area = toRect(t.mapRect(QRectF(lb.x - stroke, lb.y - stroke,
                                                       lb.w + 2 * stroke, lb.h + 2 * stroke)))
                                   .inflated(damage::kEdgeMargin);
    }
    if (!onScreen.intersects(viewport)) {
        ++stats.culled;
        return;
    }
    ++stats.drawn;
    painter.setOpacity(alpha);
    const bool upright = std::abs(t.m12()) < 1e-9 && std::abs(t.m21()) < 1e-9;
    if (needsSprite(obj) && upright && t.m11() > 0 && t.m22() > 0) {
        if (const Sprite* sp = spriteFor(obj, lb, t.m11(), t.m22())) {
            // Upright and at the sprite's own scale: a plain blit at whole pixels.
            const QPointF at = t.map(sp->origin);
            painter.resetTransform();
            painter.drawImage(QPointF(std::round(at.x()), std::round(at.y())), sp->image);
            return;
        }
    }
    painter.setTransform(t);
    drawContent(painter, obj);
}

QRect cropOf(const Image& img) {
    const Rect c = img.sourceRect();
    return QRect(static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.w),
                 static_cast<int>(c.h));
}

// Shapes drawn from a copy that alike shapes share (they have a copy's key): theirs can be
// painted ahead.
bool copiedAlike(const DisplayObject& obj) {
    return sharesCopies(obj.kind()) && needsSprite(obj);
}

struct FirstDraws {
    std::vector<picture::Request> pictures;
    std::vector<std::unique_ptr<ShapesAhead::Job>> shapes;
};

// What a drawing of the area shows for the first time: pictures with the sizes draw() decodes
// them at (upright and drawn smaller than the file at that size, else at the file's own), and
// shapes to copy at the scale they are shown.
void collectFirstDraws(const DisplayObject& obj, const QTransform& parent, double parentAlpha,
                       const QRectF& viewport, FirstDraws& out) {
    const double alpha = parentAlpha * obj.alpha();
    if (!obj.isVisible() || alpha <= 0) return;
    const bool image = obj.kind() == DisplayObject::Kind::Image;
    if (!obj.isGroup() && (obj.renderCache() || !(image || copiedAlike(obj))))
        return;  // before any arithmetic
    const QTransform t = toQ(obj.localTransform()) * parent;
    if (obj.isGroup()) {
        if (obj.kind() == DisplayObject::Kind::Container) {
            const Rect c = static_cast<const Container&>(obj).clipRect();
            if (!t.mapRect(QRectF(c.x, c.y, c.w, c.h)).intersects(viewport)) return;
        }
        for (const auto& child : static_cast<const Group&>(obj).children())
            collectFirstDraws(*child, t, alpha, viewport, out);
        return;
    }
    const Rect lb = obj.localBounds();
    if (!t.mapRect(QRectF(lb.x, lb.y, lb.w, lb.h)).intersects(viewport)) return;
    const bool upright = std::abs(t.m12()) < 1e-9 && std::abs(t.m21()) < 1e-9;
    const bool scaled = upright && t.m11() > 0 && t.m22() > 0;
    if (image) {
        const auto& img = static_cast<const Image&>(obj);
        std::optional<QSize> size;
        if (scaled) size = decodeSize(img, lb, t.m11(), t.m22());
        out.pictures.push_back({&img.file(), size.value_or(QSize()), cropOf(img)});
        return;
    }
    if (!scaled) return;  // drawn directly
    const std::optional<SpriteKey> key = shapeKey(obj, lb, t.m11(), t.m22());
    if (!key) return;
    if (auto it = sharedSprites().find(*key); it != sharedSprites().end() && !it->second.expired())
        return;  // a copy alike is alive
    for (const auto& j : out.shapes)
        if (j->key == *key) return;  // one copy for alike shapes
    auto job = std::make_unique<ShapesAhead::Job>();
    job->obj = &obj;
    job->lb = lb;
    job->sx = t.m11();
    job->sy = t.m22();
    job->key = *key;
    out.shapes.push_back(std::move(job));
}

Stats drawTree(QPainter& painter, const Group& root, const Device& device, const QRectF& area,
               bool keep, bool black) {
    FirstDraws first;
    collectFirstDraws(root, contentToPixels(device), 1, area, first);
    // The helpers start before the pictures are mapped: a thread's start waits for mappings.
    ShapesAhead shapes(std::move(first.shapes));
    struct Current {
        Current(ShapesAhead* s) { shapesAhead = s; }
        ~Current() { shapesAhead = nullptr; }
    } current(&shapes);
    const picture::Decoding decoding(first.pictures);  // held until drawn; the first waits
    Stats stats;
    painter.resetTransform();
    painter.setOpacity(1);
    if (keep) painter.setClipRect(area);            // a part of a kept frame
    if (!black) painter.fillRect(area, Qt::black);  // 8 MB for a whole frame, about 0.7 ms
    draw(painter, root, contentToPixels(device), 1, area, stats, keep);
    painter.setClipping(false);
    painter.resetTransform();
    painter.setOpacity(1);
    return stats;
}

}  // namespace

QTransform contentToPixels(const Device& device) {
    // content -> pixels: (p - origin) * scale
    QTransform content;
    content.scale(device.scale, device.scale);
    content.translate(-device.originX, -device.originY);
    return content;
}

void renderObject(QPainter& painter, const DisplayObject& obj, const QTransform& parent,
                  double parentAlpha, const QRectF& viewport, Stats& stats) {
    draw(painter, obj, parent, parentAlpha, viewport, stats, false);
}

Stats renderTree(QPainter& painter, const Group& root, const Device& device) {
    return drawTree(painter, root, device, QRectF(0, 0, device.pixelWidth, device.pixelHeight),
                    false, false);
}

Stats renderArea(QPainter& painter, const Group& root, const Device& device, const QRect& area,
                 bool black) {
    return drawTree(painter, root, device, QRectF(area), true, black);
}

namespace {
constexpr double kRingBand = 6, kRingGap = 4, kRingEdge = 2;  // content units
QRectF ringPath(const QRectF& box, double unit) {
    const double out = (kRingGap + kRingBand / 2) * unit;
    return box.adjusted(-out, -out, out, out);
}
}  // namespace

QRectF focusRingBounds(const QRectF& box, double unit) {
    const double out = (kRingBand / 2 + kRingEdge) * unit + 1;
    return ringPath(box, unit).adjusted(-out, -out, out, out);
}

void drawFocusRing(QPainter& painter, const QRectF& box, double unit) {
    const QRectF r = ringPath(box, unit);
    painter.save();
    painter.setOpacity(1);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x10, 0x10, 0x10), (kRingBand + 2 * kRingEdge) * unit));
    painter.drawRoundedRect(r, 8 * unit, 8 * unit);
    painter.setPen(QPen(QColor(0xFF, 0xC4, 0x00), kRingBand * unit));
    painter.drawRoundedRect(r, 8 * unit, 8 * unit);
    painter.restore();
}

}  // namespace engine::render
