/*
 * Sends touches to buttons on a headless stage and checks which handlers run and which look is
 * shown. Shape buttons cover the press, release, focus and disabling rules, with a recorder
 * collecting the phases that each handler receives. Image buttons are built from small pictures
 * written to a temporary folder, to check how the pressed picture is found and what happens when a
 * file is absent. A button has to be inserted into the stage before touches can reach it.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/widget/Button.h"

using namespace engine;
using namespace engine::widget;

namespace {

// Records the phases each handler saw.
struct Seen {
    std::vector<TouchPhase> press, release, event;
    // The functions hold a pointer to this object, so it must stay where it is while touches are
    // sent. The braces fill the handlers by position: press, release, event.
    ButtonHandlers handlers() {
        return {[this](const TouchEvent& e) { press.push_back(e.phase); },
                [this](const TouchEvent& e) { release.push_back(e.phase); },
                [this](const TouchEvent& e) { event.push_back(e.phase); }};
    }
};

std::shared_ptr<Button> shapeButtonAt(HeadlessRuntime& rt, Seen& seen) {
    ShapeButtonOptions o;
    // Assigns just the handler part of the options through its base type and leaves the other
    // fields as they are.
    static_cast<ButtonHandlers&>(o) = seen.handlers();
    o.width = 200;
    o.height = 80;
    o.label = "Go";
    o.fillColor = {Paint::solid({0, 0.5, 1, 1}), Paint::solid({0, 0.3, 0.6, 1})};
    // The position is the centre, so the button spans 300 to 500 across and 260 to 340 down. The
    // tests rely on this: (420, 310) is on it and (700, 300) is off it.
    o.x = 400;
    o.y = 300;
    auto b = newShapeButton(o);
    rt.stage()->insert(b);
    return b;
}

}  // namespace

TEST(OverFile, InsertsOverBeforeTheExtensionAndResolutionSuffix) {
    EXPECT_EQ(overFileFor("images/plus.png"), "images/plusOVER.png");
    EXPECT_EQ(overFileFor("images/Create Order/backIcn@3x.png"),
              "images/Create Order/backIcnOVER@3x.png");
    // An @ in a folder name is not a resolution suffix, so OVER still goes right before the
    // extension.
    EXPECT_EQ(overFileFor("images/a@b/c.png"), "images/a@b/cOVER.png");
    // A name that does not end in .png comes back unchanged.
    EXPECT_EQ(overFileFor("images/icon.jpg"), "images/icon.jpg");
}

TEST(Button, ReleaseOnlyWhenLiftedOnTheButtonAndPressedLookFollowsTheFinger) {
    HeadlessRuntime rt;
    Seen seen;
    auto b = shapeButtonAt(rt, seen);

    rt.touch(TouchPhase::Began, 400, 300, 1);
    EXPECT_TRUE(b->isShowingOver());
    rt.touch(TouchPhase::Moved, 700, 300, 1);  // off the button: focus keeps the touch
    EXPECT_FALSE(b->isShowingOver());
    rt.touch(TouchPhase::Ended, 700, 300, 1);
    // Lifting away from the button still reaches the event handler as Ended, but does not count as
    // a release.
    EXPECT_TRUE(seen.release.empty());
    EXPECT_EQ(seen.press, (std::vector<TouchPhase>{TouchPhase::Began}));
    EXPECT_EQ(seen.event,
              (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));

    rt.touch(TouchPhase::Began, 400, 300, 2);
    rt.touch(TouchPhase::Moved, 700, 300, 2);
    rt.touch(TouchPhase::Moved, 420, 310, 2);  // back on it
    EXPECT_TRUE(b->isShowingOver());
    rt.touch(TouchPhase::Ended, 420, 310, 2);
    // One entry in total: the first touch added none, and leaving the button for a while did not
    // spoil the second.
    EXPECT_EQ(seen.release, (std::vector<TouchPhase>{TouchPhase::Ended}));
    EXPECT_FALSE(b->isShowingOver());
}

TEST(Button, DisabledGetsNothingAndLetsTheTouchThrough) {
    HeadlessRuntime rt;
    std::vector<TouchPhase> below;
    auto under = display::newRect(800, 800);
    under->setPosition(400, 400);
    under->addTouchListener([&](const TouchEvent& e) {
        below.push_back(e.phase);
        return true;
    });
    // Inserted before the button and so lying under it; it can receive a touch only if the button
    // lets it through.
    rt.stage()->insert(under);
    Seen seen;
    auto b = shapeButtonAt(rt, seen);
    b->setEnabled(false);
    rt.touch(TouchPhase::Began, 400, 300, 1);
    rt.touch(TouchPhase::Ended, 400, 300, 1);
    EXPECT_TRUE(seen.event.empty());
    EXPECT_TRUE(seen.press.empty());
    EXPECT_TRUE(seen.release.empty());
    EXPECT_EQ(below, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended}));
    EXPECT_FALSE(b->isShowingOver());

    // Enabling again restores normal handling, with the same button and handlers.
    b->setEnabled(true);
    rt.touch(TouchPhase::Began, 400, 300, 2);
    rt.touch(TouchPhase::Ended, 400, 300, 2);
    EXPECT_EQ(seen.release.size(), 1u);
}

TEST(Button, DisablingDuringAPressDropsTheTouch) {
    HeadlessRuntime rt;
    Seen seen;
    auto b = shapeButtonAt(rt, seen);
    rt.touch(TouchPhase::Began, 400, 300, 1);
    // Disabling in the middle of a press takes away the pressed look at once. The lift below is at
    // the button's centre and would otherwise be a release.
    b->setEnabled(false);
    EXPECT_FALSE(b->isShowingOver());
    rt.touch(TouchPhase::Ended, 400, 300, 1);
    EXPECT_TRUE(seen.release.empty());
}

TEST(Button, LabelColoursFollowThePressedLook) {
    HeadlessRuntime rt;
    Seen seen;
    ShapeButtonOptions o;
    o.label = "Load More";
    // The normal colour comes first and the pressed one second, in the same order as the fill
    // colours above.
    o.labelColor = {{1, 1, 1, 1}, {0.9, 0.9, 0.9, 1}};
    o.emboss = true;
    o.left = 10;
    o.top = 20;
    o.width = 400;
    o.height = 100;
    auto b = newShapeButton(o);
    rt.stage()->insert(b);
    // Left and top are turned into a centre position: 10 + 400 / 2 is 210, and 20 + 100 / 2 is 70.
    EXPECT_DOUBLE_EQ(b->x(), 210);  // left edge at 10
    EXPECT_DOUBLE_EQ(b->y(), 70);
    EXPECT_EQ(b->getLabel(), "Load More");
    rt.touch(TouchPhase::Began, 210, 70, 1);
    EXPECT_EQ(b->labelText()->color(), (Color{0.9, 0.9, 0.9, 1}));
    rt.touch(TouchPhase::Ended, 210, 70, 1);
    EXPECT_EQ(b->labelText()->color(), (Color{1, 1, 1, 1}));
}

class ImageButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The plus picture has an OVER partner and the tick picture has none, so the tests can
        // have a button with or without a pressed look.
        for (const char* name : {"tick.png", "plus.png", "plusOVER.png"}) {
            QImage img(40, 40, QImage::Format_ARGB32);
            img.fill(Qt::red);
            ASSERT_TRUE(img.save(dir.filePath(name)));
        }
    }
    std::shared_ptr<Button> make(const std::string& file, const std::string& over) {
        ImageButtonOptions o;
        o.defaultFile = file;
        o.overFile = over;
        o.baseDir = dir.path().toStdString();
        o.x = 100;
        o.y = 100;
        auto b = newImageButton(o);
        rt.stage()->insert(b);
        return b;
    }
    // Declared before the runtime, so the folder is destroyed after it.
    QTemporaryDir dir;
    HeadlessRuntime rt;
};

TEST_F(ImageButtonTest, PressedImageShowsWhilePressed) {
    auto b = make("plus.png", "");  // over file by the naming rule
    // Child 0 is the normal picture and child 1 the pressed one; a press swaps which of them is
    // visible.
    ASSERT_EQ(b->numChildren(), 2u);
    auto over = std::static_pointer_cast<Image>(b->child(1));
    EXPECT_NE(over->path().find("plusOVER.png"), std::string::npos);
    EXPECT_FALSE(over->isVisible());
    rt.touch(TouchPhase::Began, 100, 100, 1);
    EXPECT_TRUE(over->isVisible());
    EXPECT_FALSE(b->child(0)->isVisible());
    rt.touch(TouchPhase::Ended, 100, 100, 1);
    EXPECT_FALSE(over->isVisible());
}

TEST_F(ImageButtonTest, SameFileOrMissingOverFileMeansNoPressedLook) {
    // The first case names the normal picture as its own pressed picture. The second leaves the
    // name to the rule, which leads to tickOVER.png, a file the fixture does not write.
    for (auto [file, over] : {std::pair{"tick.png", "tick.png"}, {"tick.png", ""}}) {
        auto b = make(file, over);
        EXPECT_EQ(b->numChildren(), 1u) << over;
        EXPECT_FALSE(b->hasOverLook());
        int released = 0;
        b->onRelease = [&](const TouchEvent&) { ++released; };
        rt.touch(TouchPhase::Began, 100, 100, 1);
        rt.touch(TouchPhase::Ended, 100, 100, 1);
        // Having no pressed look does not affect the release.
        EXPECT_EQ(released, 1);
        // Both rounds place a button at the same point, so the first is taken away before the next
        // arrives.
        b->removeSelf();
    }
}

TEST_F(ImageButtonTest, MissingDefaultImageGivesAnEmptyButtonNotACrash) {
    // A file that cannot be found leaves the button without children; creating and inserting it
    // must still work.
    auto b = make("nothere.png", "");
    EXPECT_EQ(b->numChildren(), 0u);
}
