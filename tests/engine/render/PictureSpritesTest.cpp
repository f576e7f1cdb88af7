// Pictures of one file shown alike share the sprite the renderer draws them from; a different
// tint or size gets its own, and a shared sprite lasts only while something shows it.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <vector>

#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

TEST(PictureSprites, AlikePicturesShareOneSpriteAndDrawTheSame) {
    HeadlessRuntime rt;
    QTemporaryDir tmp;  // this program's own: others run beside it
    const std::string dir = tmp.path().toStdString() + "/sprites";
    QDir().mkpath(QString::fromStdString(dir));
    QImage box(80, 24, QImage::Format_ARGB32);
    box.fill(Qt::white);
    QPainter(&box).fillRect(10, 5, 20, 10, Qt::darkCyan);
    ASSERT_TRUE(box.save(QString::fromStdString(dir + "/box.png")));

    auto row = [&](double y) {
        auto image = display::newImage("box.png", dir);
        image->setPosition(200, y);
        rt.stage()->insert(image);
        return image;
    };
    auto first = row(100), second = row(300), tinted = row(500), wider = row(700);
    tinted->setTint(Color{1, 0, 0, 1});
    wider->setScale(1.5, 1);
    const Device& d = rt.device();
    QImage frame(d.pixelWidth, d.pixelHeight, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&frame);
        render::renderTree(p, *rt.stage(), d);
    }
    ASSERT_TRUE(first->renderCache());
    EXPECT_EQ(first->renderCache(), second->renderCache());
    EXPECT_NE(first->renderCache(), tinted->renderCache());
    EXPECT_NE(first->renderCache(), wider->renderCache());
    // Both rows show the same pixels at their places.
    const int x = static_cast<int>(200 * d.scale), dy = static_cast<int>(200 * d.scale);
    const int y = static_cast<int>((100 - d.originY) * d.scale);
    EXPECT_EQ(frame.pixel(x, y), frame.pixel(x, y + dy));

    // Once no picture shows it, a new one draws afresh.
    std::weak_ptr<void> gone = first->renderCache();
    first->removeSelf();
    second->removeSelf();
    first.reset();
    second.reset();
    EXPECT_TRUE(gone.expired());
    auto third = row(100);
    {
        QPainter p(&frame);
        render::renderTree(p, *rt.stage(), d);
    }
    ASSERT_TRUE(third->renderCache());
}

// Alike boxes share one drawn copy too; any difference in kind, size, corners, fill (its angle
// included), stroke or scale gets one of its own, and a box changed later leaves the others as
// they were.
TEST(ShapeSprites, AlikeShapesShareOneSpriteAndAnyDifferenceDrawsItsOwn) {
    HeadlessRuntime rt;
    const Paint brand = Paint::gradient({0, 0.5, 1, 1}, {0.24, 0.83, 0.93, 1}, 300);
    auto box = [&](double x, double y, double w = 120) {
        auto b = display::newRoundedRect(w, 90, 10);
        b->setFill(brand);
        b->setPosition(x, y);
        rt.stage()->insert(b);
        return b;
    };
    auto first = box(200, 200), second = box(500, 200);
    auto wider = box(200, 400, 140), turned = box(500, 400), stroked = box(200, 600),
         bigger = box(500, 600);
    auto circle = display::newCircle(45);
    turned->setFill(Paint::gradient({0, 0.5, 1, 1}, {0.24, 0.83, 0.93, 1}, 90));
    stroked->setStrokeWidth(3);
    bigger->setScale(1.2);
    circle->setFill(brand);
    circle->setPosition(200, 800);
    rt.stage()->insert(circle);

    const Device& d = rt.device();
    QImage frame(d.pixelWidth, d.pixelHeight, QImage::Format_ARGB32_Premultiplied);
    auto draw = [&] {
        QPainter p(&frame);
        render::renderTree(p, *rt.stage(), d);
    };
    draw();
    ASSERT_TRUE(first->renderCache());
    EXPECT_EQ(first->renderCache(), second->renderCache());
    for (const DisplayObject* other : std::initializer_list<const DisplayObject*>{
             wider.get(), turned.get(), stroked.get(), bigger.get(), circle.get()})
        EXPECT_NE(first->renderCache(), other->renderCache());
    const int x = static_cast<int>((200 - d.originX) * d.scale),
              y = static_cast<int>((200 - d.originY) * d.scale),
              dx = static_cast<int>(300 * d.scale);
    EXPECT_EQ(frame.pixel(x, y), frame.pixel(x + dx, y));

    second->setFillColor(1, 0, 0);
    draw();
    EXPECT_NE(first->renderCache(), second->renderCache());
    EXPECT_EQ(frame.pixelColor(x + dx, y), QColor(Qt::red));
    EXPECT_NE(frame.pixelColor(x, y), QColor(Qt::red));
}

// A frame's first shapes are copied on a helper thread: each copy is the one the drawing would
// paint itself (here once the shapes were drawn at another scale, so they are copied while
// drawing), and alike shapes still share it.
TEST(ShapeSprites, ACopyPaintedAheadIsTheOneTheDrawingWouldPaint) {
    HeadlessRuntime rt;
    const Paint brand = Paint::gradient({0, 0.5, 1, 1}, {0.24, 0.83, 0.93, 1}, 300);
    std::vector<std::shared_ptr<Shape>> shapes;
    for (int i = 0; i < 3; ++i) {
        auto b = display::newRoundedRect(180, 120, 16);
        b->setFill(brand);
        b->setStrokeWidth(i == 2 ? 4 : 0);
        b->setPosition(200 + 260 * i, 300);
        shapes.push_back(b);
    }
    auto bar = display::newRect(700, 90);
    bar->setFill(brand);
    bar->setPosition(400, 600);
    auto dot = display::newCircle(40);
    dot->setFillColor(0.9, 0.3, 0.2);
    dot->setPosition(300, 800);
    shapes.push_back(bar);
    shapes.push_back(dot);
    for (auto& s : shapes) rt.stage()->insert(s);

    const Device& d = rt.device();
    auto drawn = [&] {
        QImage frame(d.pixelWidth, d.pixelHeight, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&frame);
        render::renderTree(p, *rt.stage(), d);
        return frame;
    };
    const QImage ahead = drawn();
    EXPECT_EQ(shapes[0]->renderCache(), shapes[1]->renderCache());
    EXPECT_NE(shapes[0]->renderCache(), shapes[2]->renderCache());
    for (auto& s : shapes) s->setScale(1.25);
    drawn();
    for (auto& s : shapes) s->setScale(1);
    EXPECT_TRUE(drawn() == ahead);
}

}  // namespace
}  // namespace engine
