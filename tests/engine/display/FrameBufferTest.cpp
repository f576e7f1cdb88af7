// The kept frame, redrawn only where something changed, must look exactly like a frame drawn
// whole; and a change redraws only around what changed.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>

#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/render/FrameBuffer.h"
#include "engine/render/Renderer.h"

using namespace engine;

namespace {

// A scene with the kinds of content that partial redraws must handle: plain and stroked shapes,
// text, a group with offset children and a clipped child. The members stay reachable so that each
// case can change one of them after the first frame.
struct Picture {
    GroupRef root = Group::create();
    std::shared_ptr<RectShape> rect = display::newRect(120, 80);
    std::shared_ptr<CircleShape> circle = display::newCircle(40);
    std::shared_ptr<Text> text = display::newText("Hello", {"system", 40});
    GroupRef pair = Group::create();
    std::shared_ptr<Container> clip = display::newContainer(300, 200);
    std::shared_ptr<RoundedRectShape> inClip = display::newRoundedRect(100, 60, 12);

    Picture() {
        rect->setPosition(150, 200);
        rect->setFillColor(0.9, 0.2, 0.2);
        circle->setPosition(400, 260);
        circle->setFillColor(0.2, 0.6, 0.9);
        circle->setStrokeWidth(4);
        circle->setStrokeColor(0, 0, 0);
        text->setPosition(400, 500);
        text->setColor(1, 1, 0.6);
        auto a = display::newRect(60, 60);
        auto b = display::newCircle(20);
        a->setFillColor(0.3, 0.8, 0.3);
        b->setPosition(50, 30);
        pair->insert(a);
        pair->insert(b);
        pair->setPosition(600, 800);
        clip->setPosition(400, 1100);
        // The gradient varies by row, so a partial redraw that is shifted vertically shows up in
        // the image comparison, where a flat fill could hide it.
        inClip->setFill(Paint::gradient({1, 1, 1, 1}, {0.2, 0.2, 0.8, 1}, "down"));
        // Insertion order is drawing order, so the rectangle starts at the back and the clip at
        // the front; the "bring to front" case relies on this.
        for (auto o : std::vector<ObjectRef>{rect, circle, text, pair, clip}) root->insert(o);
        clip->insert(inClip);
    }
};

// The change runs after a first frame has been drawn and taken. When local is false the size of
// the redrawn area isn't checked, only that it isn't empty and that the image is right.
struct DamageCase {
    const char* name;
    std::function<void(Picture&)> change;
    bool local;  // redraws less than the whole screen
};
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// A 540 x 960 screen: frames a quarter of the usual size.
RuntimeConfig smallPhone() {
    RuntimeConfig config;
    config.pixelWidth = 540;
    config.pixelHeight = 960;
    return config;
}

// Serves as the reference: it draws the current tree into a new image, with no knowledge of
// earlier frames. QImage equality also compares the format, so this one must stay the same as the
// kept frame's.
QImage drawnWhole(const HeadlessRuntime& rt) {
    QImage img(rt.device().pixelWidth, rt.device().pixelHeight,
               QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    render::renderTree(p, *rt.stage(), rt.device());
    return img;
}

}  // namespace

class FrameDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(FrameDamage, KeptFrameMatchesAWholeDrawing) {
    HeadlessRuntime rt(smallPhone());
    Picture s;
    rt.stage()->insert(s.root);
    render::FrameBuffer frame;
    // A new buffer has nothing to keep, so its first update covers the full screen. The second
    // call shows that an update uses up the pending changes; without that, the area measured below
    // would include leftovers from building the scene.
    EXPECT_EQ(frame.update(*rt.stage(), rt.device()), QRect(0, 0, 540, 960)) << "first: all";
    EXPECT_TRUE(frame.update(*rt.stage(), rt.device()).isEmpty()) << "nothing changed";

    GetParam().change(s);
    const QRect area = frame.update(*rt.stage(), rt.device());
    EXPECT_FALSE(area.isEmpty());
    if (GetParam().local) {
        // The limit is a quarter of the screen, 129600 of 518400 pixels.
        EXPECT_LT(area.width() * area.height(), 540 * 960 / 4) << "area";
    }
    // Compares every pixel, also outside the returned area, so a region that was wrongly left out
    // shows as stale content.
    EXPECT_TRUE(frame.image() == drawnWhole(rt));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FrameDamage,
    ::testing::Values(
        DamageCase{"move", [](Picture& s) { s.rect->setPosition(170.5, 230.25); }, true},
        DamageCase{"fade", [](Picture& s) { s.circle->setAlpha(0.4); }, true},
        DamageCase{"hide", [](Picture& s) { s.text->setVisible(false); }, true},
        DamageCase{"longer text", [](Picture& s) { s.text->setText("Hello there, world"); }, true},
        DamageCase{"recolour", [](Picture& s) { s.rect->setFillColor(0.1, 0.1, 0.1); }, true},
        DamageCase{"wider stroke", [](Picture& s) { s.circle->setStrokeWidth(14); }, true},
        DamageCase{"rotate", [](Picture& s) { s.rect->setRotation(33); }, true},
        DamageCase{"scale", [](Picture& s) { s.text->setScale(1.7); }, true},
        DamageCase{"move a group", [](Picture& s) { s.pair->setPosition(300, 900); }, true},
        DamageCase{"fade a group", [](Picture& s) { s.pair->setAlpha(0.5); }, true},
        DamageCase{"a child of a moved group",
                   [](Picture& s) {
                       // Both the group and its child move before one update. The child was drawn
                       // at (650, 830) and ends at (600, 810), so its old place has to be cleared
                       // from where it was last drawn, not worked out from the group's new
                       // position.
                       s.pair->setX(640);
                       s.pair->child(1)->setPosition(-40, 10);
                   },
                   true},
        DamageCase{"scroll inside a clip", [](Picture& s) { s.inClip->setPosition(120, -90); },
                   true},
        DamageCase{"remove", [](Picture& s) { s.circle->removeSelf(); }, true},
        DamageCase{"insert a new object",
                   [](Picture& s) {
                       auto r = display::newRoundedRect(90, 40, 8);
                       // Relative to the group at (600, 800) this lands at (300, 700), away from
                       // the group's other children, so the area must follow the new object
                       // itself.
                       r->setPosition(-300, -100);
                       r->setFillColor(0.5, 0.1, 0.7);  // set before it is on the tree
                       s.pair->insert(r);
                   },
                   true},
        DamageCase{"bring to front", [](Picture& s) { s.rect->toFront(); }, true},
        DamageCase{"move into another group",
                   [](Picture& s) {
                       // Inserting an object that already has a parent moves it. Its old place at
                       // (400, 260) must be cleared and its new one at (400, 1100) drawn under the
                       // container's clip; a rectangle spanning both is tall but narrow, so the
                       // case still counts as local.
                       s.clip->insert(s.circle);
                       s.circle->setPosition(0, 0);
                   },
                   true},
        DamageCase{"several at once",
                   [](Picture& s) {
                       // The changes lie at the top, middle and bottom of the scene. The update
                       // reports a single rectangle, which has to span them all, hence no limit on
                       // its size.
                       s.rect->setY(50);
                       s.inClip->setAlpha(0.3);
                       s.text->setColor(0.2, 1, 0.2);
                   },
                   false},
        DamageCase{"a change without an area", [](Picture&) { markDisplayDirty(); }, false}));

TEST(FrameDamageRest, SettingWhatIsThereDrawsNothing) {
    HeadlessRuntime rt;
    Picture s;
    rt.stage()->insert(s.root);
    render::FrameBuffer frame;
    // Takes the damage from building the scene, so that the last check sees only what the setters
    // below cause.
    frame.update(*rt.stage(), rt.device());
    s.rect->setPosition(s.rect->x(), s.rect->y());
    // Alpha 1 and visible are defaults that the scene never sets, so repeating a default must
    // count as no change too.
    s.circle->setAlpha(1);
    s.text->setText("Hello");
    s.text->setColor(1, 1, 0.6);
    s.rect->setFillColor(0.9, 0.2, 0.2);
    s.pair->setVisible(true);
    s.inClip->toFront();  // already its last child
    EXPECT_TRUE(frame.update(*rt.stage(), rt.device()).isEmpty());
}

// A buffer whose first frame's memory was taken ahead (by itself, or at the launch for the
// buffer's size or another) draws as one made on the spot, and one prepared for another size
// than the device's still draws the device's.
TEST(FramePreparedAhead, FirstFrameAsAWholeDrawing) {
    HeadlessRuntime rt(smallPhone());
    Picture s;
    rt.stage()->insert(s.root);
    // The scene stays the same through all four combinations, yet each round expects a full first
    // frame, because that depends on the buffer being new and not on the tree having changed.
    for (bool atLaunch : {false, true}) {
        for (QSize prepared : {QSize(540, 960), QSize(1080, 1920)}) {
            SCOPED_TRACE(std::to_string(atLaunch) + " " + std::to_string(prepared.width()));
            // Must come before the buffer is made, as the memory is meant to be ready by then.
            if (atLaunch) render::prepareFirstFrame(prepared);
            render::FrameBuffer frame(prepared);
            // The area follows the device's 540 by 960 even when 1080 by 1920 was prepared; the
            // prepared size is only a hint.
            EXPECT_EQ(frame.update(*rt.stage(), rt.device()), QRect(0, 0, 540, 960));
            EXPECT_TRUE(frame.image() == drawnWhole(rt));
        }
    }
}
