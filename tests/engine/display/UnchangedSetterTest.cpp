// A value set again to what it is changes nothing: the display stays clean and nothing starts
// to watch frames, so a still screen whose code sets its state on every event (a timer, a
// reply) costs no frame.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <functional>

#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/MapView.h"
#include "engine/native/NativeField.h"
#include "engine/widget/Switch.h"

namespace engine {
namespace {

struct SetterCase {
    const char* name;
    // Makes the object and sets it; the display is cleaned, then `again` runs.
    std::function<std::function<void()>(Group& stage)> make;
};
void PrintTo(const SetterCase& c, std::ostream* os) {
    *os << c.name;
}

// The same call twice: once to set, once again after the display was cleaned.
template <class Object>
SetterCase twice(const char* name, std::function<std::shared_ptr<Object>()> make,
                 std::function<void(Object&)> set) {
    return {name, [make, set](Group& stage) -> std::function<void()> {
                std::shared_ptr<Object> object = make();
                stage.insert(object);
                set(*object);
                return [object, set] { set(*object); };
            }};
}

std::shared_ptr<Image> picture() {
    // A folder of this process's own: ctest runs each case as its own process, side by side,
    // and one must not read the picture while another writes it again.
    const std::string dir =
        ::testing::TempDir() + "/setters-" + std::to_string(QCoreApplication::applicationPid());
    QDir().mkpath(QString::fromStdString(dir));
    QImage img(30, 20, QImage::Format_ARGB32);
    img.fill(Qt::white);
    img.save(QString::fromStdString(dir + "/p.png"));
    return display::newImage("p.png", dir);
}

std::shared_ptr<RectShape> rect() {
    return display::newRect(40, 30);
}

class UnchangedSetter : public ::testing::TestWithParam<SetterCase> {};

TEST_P(UnchangedSetter, LeavesTheDisplayClean) {
    HeadlessRuntime rt;
    const std::function<void()> again = GetParam().make(*rt.stage());
    rt.loop().advance(1000);  // whatever the first setting started has ended
    takeDisplayDirty();
    const std::size_t watching = rt.loop().frameListenerCount();
    again();
    EXPECT_FALSE(isDisplayDirty());
    EXPECT_EQ(rt.loop().frameListenerCount(), watching);
}

INSTANTIATE_TEST_SUITE_P(
    Setters, UnchangedSetter,
    ::testing::Values(
        twice<RectShape>("position", rect, [](RectShape& r) { r.setPosition(10, 20); }),
        twice<RectShape>("scale", rect, [](RectShape& r) { r.setScale(2, 3); }),
        twice<RectShape>("rotation", rect, [](RectShape& r) { r.setRotation(15); }),
        twice<RectShape>("anchor", rect, [](RectShape& r) { r.setAnchor(0, 1); }),
        twice<RectShape>("size", rect, [](RectShape& r) { r.setSize(50, 60); }),
        twice<RectShape>("alpha past 1", rect, [](RectShape& r) { r.setAlpha(1.5); }),
        twice<RectShape>("fill", rect, [](RectShape& r) { r.setFillColor(0.2, 0.4, 0.6); }),
        twice<RectShape>("stroke", rect,
                         [](RectShape& r) {
                             r.setStrokeWidth(3);
                             r.setStrokeColor(0, 0, 0, 0.5);
                         }),
        twice<CircleShape>(
            "radius", [] { return display::newCircle(10); },
            [](CircleShape& c) { c.setRadius(14); }),
        twice<Text>(
            "text, font, wrap",
            [] {
                return display::newText("a", {"system", 20});
            },
            [](Text& text) {
                text.setText("Hello");
                text.setFont({"system", 24});
                text.setWrapSize(200, 0);
                text.setAlign("center");
            }),
        twice<Image>("tint", picture,
                     [](Image& i) {
                         i.setTint(Color{1, 0, 0, 1});
                     }),
        twice<Image>("crop", picture,
                     [](Image& i) {
                         i.setCrop({0, 5, 30, 10});
                     }),
        twice<NativeField>(
            "field text", [] { return native::newTextField(0, 0, 200, 40); },
            [](NativeField& f) { f.setText("typed"); }),
        twice<widget::OnOffSwitch>(
            "switch state", [] { return widget::newSwitch({}); },
            [](widget::OnOffSwitch& s) { s.setState(true, false); }),
        twice<widget::OnOffSwitch>(
            "switch state, animated", [] { return widget::newSwitch({}); },
            [](widget::OnOffSwitch& s) { s.setState(true, true); }),
        twice<MapView>(
            "placeholder map", [] { return native::newMapView(0, 0, 300, 200); },
            [](MapView& m) {
                m.setCenter(52.5, 13.4);
                m.setRegion(52.5, 13.4, 0.02, 0.03);
            })));

}  // namespace
}  // namespace engine
