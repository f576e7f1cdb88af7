/*
 * Builds small display trees and checks hit testing, measuring, removal, child order, coordinate
 * conversion, text layout and image loading. The hit cases form a table: a row builds an object
 * under a fresh root on the stage, and one shared test body asks the runtime whether the given
 * point finds it. Tests of hits, text and images create a HeadlessRuntime first, while removal and
 * ordering run without one. Objects are held by shared handles, so a test can still query one
 * after it has left the tree.
 */
#include <gtest/gtest.h>

#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/headless/HeadlessRuntime.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using namespace engine;

namespace {

struct HitCase {
    const char* name;
    std::function<ObjectRef(GroupRef)> build;  // returns the object that should be hit
    double x, y;
    bool hit;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of HitCase;
// without it a failing case would print as raw bytes.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

// Anchored at its centre unless the caller changes that: 40 by 20 at (100, 100) covers x 80 to 120
// and y 90 to 110. Callers apply their setters after the insertion, so those act on an object
// already in the tree.
ObjectRef plainRect(GroupRef root, double x, double y, double w, double h) {
    auto r = display::newRect(w, h);
    r->setPosition(x, y);
    root->insert(r);
    return r;
}

}  // namespace

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, FindsObjectUnderPoint) {
    HeadlessRuntime rt;
    auto root = Group::create();
    rt.stage()->insert(root);
    const HitCase& c = GetParam();
    ObjectRef target = c.build(root);
    auto hits = rt.touches().hitTest(c.x, c.y);
    // Looks for the target anywhere in the hits, so neither its rank nor other objects at the
    // point affect the result.
    const bool found = std::find(hits.begin(), hits.end(), target.get()) != hits.end();
    EXPECT_EQ(found, c.hit) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(HitCase{"centre anchor",
                              [](GroupRef g) { return plainRect(g, 100, 100, 40, 20); }, 81, 91,
                              true},
                      HitCase{"centre anchor, outside",
                              [](GroupRef g) { return plainRect(g, 100, 100, 40, 20); }, 79, 100,
                              false},
                      HitCase{"top-left anchor",
                              [](GroupRef g) {
                                  // The rectangle now runs from (100, 100) to (140, 120), so (139,
                                  // 119) is just inside; with the centre anchor it would end at
                                  // (120, 110).
                                  auto r = plainRect(g, 100, 100, 40, 20);
                                  r->setAnchor(0, 0);
                                  return r;
                              },
                              139, 119, true},
                      HitCase{"top-left anchor, left of it",
                              [](GroupRef g) {
                                  auto r = plainRect(g, 100, 100, 40, 20);
                                  r->setAnchor(0, 0);
                                  return r;
                              },
                              99, 110, false},
                      HitCase{"scaled by 2",
                              [](GroupRef g) {
                                  // Doubling about the centre gives x 60 to 140 and y 80 to 120,
                                  // which takes in a point the unscaled rectangle misses.
                                  auto r = plainRect(g, 100, 100, 40, 20);
                                  r->setScale(2);
                                  return r;
                              },
                              139, 119, true},
                      HitCase{"rotated 90 degrees",
                              [](GroupRef g) {
                                  // Turned a quarter, 40 by 10 covers x 95 to 105 and y 80 to 120,
                                  // so y = 118 hits only if the rotation is applied. The next case
                                  // tests the reverse.
                                  auto r = plainRect(g, 100, 100, 40, 10);
                                  r->setRotation(90);
                                  return r;
                              },
                              100, 118, true},
                      HitCase{"rotated 90 degrees, where it was",
                              [](GroupRef g) {
                                  auto r = plainRect(g, 100, 100, 40, 10);
                                  r->setRotation(90);
                                  return r;
                              },
                              118, 100, false},
                      HitCase{"inside a moved and scaled group",
                              [](GroupRef g) {
                                  // The rectangle's centre goes through the group's transform: 200
                                  // + 0.5 * 100 = 250 and 0 + 0.5 * 100 = 50.
                                  auto inner = Group::create();
                                  inner->setPosition(200, 0);
                                  inner->setScale(0.5);
                                  g->insert(inner);
                                  return plainRect(inner, 100, 100, 40, 40);
                              },
                              250, 50, true},
                      HitCase{"clipped by container",
                              [](GroupRef g) {
                                  // The container covers 75 to 125 on both axes. The child is
                                  // large enough to reach x = 140, so the miss comes from clipping
                                  // alone.
                                  auto box = display::newContainer(50, 50);
                                  box->setPosition(100, 100);
                                  g->insert(box);
                                  return plainRect(box, 0, 0, 200, 200);
                              },
                              140, 100, false},
                      HitCase{"inside container",
                              [](GroupRef g) {
                                  auto box = display::newContainer(50, 50);
                                  box->setPosition(100, 100);
                                  g->insert(box);
                                  return plainRect(box, 0, 0, 200, 200);
                              },
                              120, 120, true},
                      HitCase{"invisible",
                              [](GroupRef g) {
                                  auto r = plainRect(g, 100, 100, 40, 40);
                                  r->setVisible(false);
                                  return r;
                              },
                              100, 100, false},
                      HitCase{"alpha 0",
                              [](GroupRef g) {
                                  // Zero alpha takes an object out of hit testing by default; the
                                  // next case overrides that with setHitTestable.
                                  auto r = plainRect(g, 100, 100, 40, 40);
                                  r->setAlpha(0);
                                  return r;
                              },
                              100, 100, false},
                      HitCase{"alpha 0 but hit-testable",
                              [](GroupRef g) {
                                  auto r = plainRect(g, 100, 100, 40, 40);
                                  r->setAlpha(0);
                                  r->setHitTestable(true);
                                  return r;
                              },
                              100, 100, true},
                      HitCase{"circle corner misses",
                              [](GroupRef g) {
                                  // (118, 118) is inside the circle's bounding square, which ends
                                  // at 120, but about 25.5 from the centre, beyond the radius of
                                  // 20.
                                  auto c = display::newCircle(20);
                                  c->setPosition(100, 100);
                                  g->insert(c);
                                  return ObjectRef(c);
                              },
                              118, 118, false}),
    [](const auto& test) {
        // GoogleTest wants letters, digits and underscores in a case name, and names must stay
        // unique after the replacement: "centre anchor, outside" becomes centre_anchor__outside.
        // The cast keeps isalnum defined for negative char values.
        std::string n = test.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(DisplayTree, ContentSizeIncludesScaleAndGroupsMeasureChildren) {
    HeadlessRuntime rt;
    auto g = Group::create();
    auto a = display::newRect(100, 50);
    a->setPosition(0, 0);
    auto b = display::newRect(100, 50);
    b->setPosition(200, 100);
    g->insert(a);
    g->insert(b);
    // Centred on their positions, a covers x -50 to 50 and y -25 to 25, b covers 150 to 250 and 75
    // to 125, so together they span 300 by 150.
    EXPECT_DOUBLE_EQ(g->width(), 300);
    EXPECT_DOUBLE_EQ(g->height(), 150);
    a->setScale(2, 3);
    EXPECT_DOUBLE_EQ(a->contentWidth(), 200);
    EXPECT_DOUBLE_EQ(a->contentHeight(), 150);
}

TEST(DisplayTree, RemovedObjectSaysItIsGoneAndTakesChildren) {
    auto g = Group::create();
    auto inner = Group::create();
    auto r = display::newRect(1, 1);
    g->insert(inner);
    inner->insert(r);
    EXPECT_EQ(g->numChildren(), 1u);
    // Only inner is removed by hand; the same call has to mark and detach r. The local handles
    // keep both alive for the checks.
    inner->removeSelf();
    EXPECT_TRUE(inner->isRemoved());
    EXPECT_TRUE(r->isRemoved());
    EXPECT_EQ(g->numChildren(), 0u);
    EXPECT_EQ(r->parent(), nullptr);
}

TEST(DisplayTree, OrderToFrontAndBackAndLocalToContent) {
    auto g = Group::create();
    auto a = display::newRect(1, 1), b = display::newRect(1, 1), c = display::newRect(1, 1);
    g->insert(a);
    g->insert(b);
    g->insert(c);
    // Index 0 is the back and the last child the front: a, b, c becomes b, c, a here, then c, b, a
    // after toBack.
    a->toFront();
    EXPECT_EQ(g->child(2), a);
    c->toBack();
    EXPECT_EQ(g->child(0), c);
    g->setPosition(10, 20);
    g->setScale(2);
    b->setPosition(5, 5);
    // The offset of b comes first, 5 + 1 = 6, then the group's scale and position: 10 + 2 * 6 = 22
    // and 20 + 2 * 6 = 32.
    const Point p = b->localToContent({1, 1});
    EXPECT_DOUBLE_EQ(p.x, 10 + 2 * 6);
    EXPECT_DOUBLE_EQ(p.y, 20 + 2 * 6);
    const Point back = b->contentToLocal(p);
    EXPECT_NEAR(back.x, 1, 1e-9);
    EXPECT_NEAR(back.y, 1, 1e-9);
}

TEST(DisplayTree, TextMeasuresAndWraps) {
    HeadlessRuntime rt;
    auto one = display::newText("Hello world", {"system", 30});
    auto longer = display::newText("Hello world, hello again", {"system", 30});
    EXPECT_GT(one->width(), 50);
    EXPECT_GT(longer->width(), one->width());
    const double lineHeight = one->height();
    // The last argument is the wrap width. A wrapped text reports exactly that width, not that of
    // its longest line, and more than 1.5 line heights means at least two lines.
    auto wrapped = display::newText("Hello world, hello again and again", {"system", 30}, 120);
    EXPECT_DOUBLE_EQ(wrapped->width(), 120);
    EXPECT_GT(wrapped->height(), lineHeight * 1.5);
    const double w = one->width();
    one->setFontSize(15);
    EXPECT_LT(one->width(), w);
}

TEST(DisplayTree, MissingOrBrokenImageGivesNothing) {
    HeadlessRuntime rt;
    QTemporaryDir tmp;  // this program's own: others run beside it
    const std::string dir = tmp.path().toStdString();
    EXPECT_EQ(display::newImage("no-such-file.png", dir), nullptr);
    // This file exists but holds no image data, so it reaches the decode failure, unlike the
    // missing file above; both give a null pointer.
    FILE* f = fopen((dir + "/not-an-image.png").c_str(), "w");
    fputs("hello", f);
    fclose(f);
    EXPECT_EQ(display::newImage("not-an-image.png", dir), nullptr);
}

TEST(DisplayTree, SharperImageVariantIsChosenByScaleFactorAtTheSameSize) {
    HeadlessRuntime rt;
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString() + "/variants";
    QDir().mkpath(QString::fromStdString(dir));
    QImage small(10, 8, QImage::Format_ARGB32);
    small.fill(Qt::red);
    small.save(QString::fromStdString(dir + "/icon.png"));
    QImage big(20, 16, QImage::Format_ARGB32);
    big.fill(Qt::blue);
    big.save(QString::fromStdString(dir + "/icon@2x.png"));
    // At 1.4 the plain file is still chosen. At 2.2 the @2x file is, and its 20 by 16 pixels
    // divided by the factor 2 keep the size at 10 by 8.
    display::setImageScaleFactor(1.4);
    auto plain = display::newImage("icon.png", dir);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->factor(), 1);
    display::setImageScaleFactor(2.2);
    auto sharp = display::newImage("icon.png", dir);
    ASSERT_NE(sharp, nullptr);
    EXPECT_EQ(sharp->factor(), 2);
    EXPECT_DOUBLE_EQ(sharp->width(), 10);
    EXPECT_DOUBLE_EQ(sharp->height(), 8);
    // The factor is set by a free function, not on this runtime, so the device's value is put back
    // for later tests in the process.
    display::setImageScaleFactor(rt.device().imageScaleFactor());
}

TEST(DisplayTree, AnImageFileThatChangedOnDiskIsReadAgain) {
    HeadlessRuntime rt;
    QTemporaryDir tmp;
    const std::string dir = tmp.path().toStdString() + "/changing";
    QDir().mkpath(QString::fromStdString(dir));
    const QString file = QString::fromStdString(dir + "/photo.png");
    QImage first(12, 12, QImage::Format_ARGB32);
    first.fill(Qt::red);
    first.save(file);
    // This object stays alive across the rewrite, so a load that reused pixels by path alone would
    // return the old picture.
    auto before = display::newImage("photo.png", dir);
    ASSERT_NE(before, nullptr);
    QImage second(24, 12, QImage::Format_ARGB32);  // a fresh download of another size
    second.fill(Qt::blue);
    second.save(file);
    auto after = display::newImage("photo.png", dir);
    ASSERT_NE(after, nullptr);
    EXPECT_DOUBLE_EQ(before->width(), 12);  // the object on screen keeps its pixels
    EXPECT_DOUBLE_EQ(after->width(), 24);
    EXPECT_EQ(after->pixels()->pixelColor(1, 1), QColor(Qt::blue));
}
