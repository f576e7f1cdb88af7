// What a screen reader is told about the screen, the keyboard's focus ring, and the driver's
// press-by-name.
#include "engine/access/Accessibility.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <sstream>

#include "engine/access/KeyboardFocus.h"
#include "engine/composer/Composer.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/driver/Driver.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"
#include "engine/widget/Button.h"
#include "engine/widget/Switch.h"

using namespace engine;
using namespace engine::widget;

// The key is what remains once the folder, a density mark such as @3x and the extension are cut
// off. The dot in "a.b/c" belongs to the folder, so the key there is "c" and not something cut at
// that dot.
TEST(PictureNames, KeyIsTheFileNameWithoutFolderDensityAndExtension) {
    struct Case {
        const char* path;
        const char* key;
    } cases[] = {
        {"images/Login/loginBtn@3x.png", "loginBtn"},
        {"images/Create Order/backIcnOVER@3x.png", "backIcnOVER"},
        {"new-images/dashboard/neworder.png", "neworder"},
        {"plus@2x.png", "plus"},
        {"a.b/c", "c"},
    };
    for (const auto& c : cases) EXPECT_EQ(access::pictureKey(c.path), c.key) << c.path;
    // Names are looked up by the whole key: "loginBtn" is in the table, "loginBtnOVER" is not and
    // gives an empty name, although it begins the same way.
    access::setPictureNames({{"loginBtn", "Log in"}});
    EXPECT_EQ(access::pictureName("images/Login/loginBtn@3x.png"), "Log in");
    EXPECT_EQ(access::pictureName("images/Login/loginBtnOVER@3x.png"), "");
    // The table outlives the test, so it is emptied again or later tests would see "Log in".
    access::setPictureNames({});
}

namespace {

// Each test gets a fresh runtime and a folder with one picture in it. The helpers put objects on
// that runtime's stage, and the tests read them back through the tree. Picture names and alerts
// live outside the runtime, so both are reset before and after each test.
class AccessibleScreen : public ::testing::Test {
  protected:
    // The picture has to be on disk before imageButton() asks for it. Its key "loginBtn" matches
    // the entry in the name table, which is how a button without any label comes to be called "Log
    // in".
    void SetUp() override {
        QImage img(40, 40, QImage::Format_ARGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(dir.filePath("loginBtn@3x.png")));
        access::setPictureNames({{"loginBtn", "Log in"}});
        native::clearAlerts();
    }
    void TearDown() override {
        access::setPictureNames({});
        native::clearAlerts();
    }

    std::shared_ptr<Text> text(const std::string& t, double x, double y) {
        auto o = display::newText(t, {"system", 24});
        o->setPosition(x, y);
        rt.stage()->insert(o);
        return o;
    }
    // No label is given, so the name can only come from the picture's file name. The button keeps
    // the address of the counter, which must still exist whenever a release can reach it.
    std::shared_ptr<Button> imageButton(double x, double y, int* presses) {
        ImageButtonOptions o;
        o.defaultFile = "loginBtn@3x.png";
        o.baseDir = dir.path().toStdString();
        o.x = x;
        o.y = y;
        o.onRelease = [presses](const TouchEvent&) { ++*presses; };
        auto b = newImageButton(o);
        rt.stage()->insert(b);
        return b;
    }
    // Without a parent the button goes on the stage and x and y are content coordinates; with one
    // they count from the parent's origin. In row(400, ...) the button at y 60 therefore lands at
    // 460.
    std::shared_ptr<Button> labelButton(const std::string& label, double x, double y, int* presses,
                                        const GroupRef& parent = nullptr) {
        ShapeButtonOptions o;
        o.label = label;
        o.x = x;
        o.y = y;
        o.onRelease = [presses](const TouchEvent&) { ++*presses; };
        auto b = newShapeButton(o);
        (parent ? parent : rt.stage())->insert(b);
        return b;
    }
    // A list row: a box and two texts that answer taps, and a button of its own.
    GroupRef row(double y, int* taps, int* calls) {
        auto g = Group::create();
        g->setPosition(0, y);
        auto box = display::newRect(800, 120);
        // Anchored at its top left, the box covers 0 to 800 and 0 to 120 within the row, which
        // puts the row's middle at (400, 60).
        box->setAnchor(0, 0);
        g->insert(box);
        // The first pair is spelled out because the braced second one takes its type from it.
        for (const auto& [t, ty] : {std::pair{"Order 12", 30.0}, {"Pick up at 5 PM", 80.0}}) {
            auto o = display::newText(t, {"system", 24});
            o->setPosition(200, ty);
            g->insert(o);
        }
        // The listener sits on the group, so the box and both texts share it and the row counts as
        // one control.
        g->addTapListener([taps](const TapEvent&) {
            ++*taps;
            return true;
        });
        labelButton("Call", 400, 60, calls, g);  // in the middle of the row
        rt.stage()->insert(g);
        return g;
    }
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& n : access::accessibleTree(rt)) out.push_back(access::describe(n));
        return out;
    }

    // Declared before the runtime and so destroyed after it: the picture's folder outlasts the
    // objects that use it.
    QTemporaryDir dir;
    HeadlessRuntime rt;
};

}  // namespace

// Entries come in the order the objects were inserted, so the indexes used at the end follow from
// the order of the calls here. The row gives two entries: itself, named after its two texts joined
// by a comma, and its own button.
TEST_F(AccessibleScreen, RolesNamesAndBoundsOfWhatShows) {
    int presses = 0, taps = 0, calls = 0;
    text("Welcome", 400, 50);
    imageButton(400, 200, &presses);
    labelButton("Cancel", 400, 300, &presses);
    row(400, &taps, &calls);
    // Left out: hidden, transparent, clipped away, and a backdrop that is no control.
    text("hidden", 100, 600)->setVisible(false);
    text("faded", 100, 650)->setAlpha(0);
    // The clip is only 100 high while its text sits 300 down inside it, so no part of the text can
    // show.
    auto clip = Container::create(800, 100);
    clip->setAnchor(0, 0);
    clip->setPosition(0, 700);
    auto below = display::newText("scrolled away", {"system", 24});
    below->setPosition(100, 300);
    clip->insert(below);
    rt.stage()->insert(clip);
    auto backdrop = display::newRect(800, 1422);
    // An alpha of 0.01 is not zero and the backdrop answers taps, so neither fact rules it out as
    // a control; the role None is what marks it as none.
    backdrop->setAlpha(0.01);
    backdrop->addTapListener([](const TapEvent&) { return true; });
    backdrop->accessRole = AccessRole::None;
    rt.stage()->insert(backdrop);
    // Fields say their placeholder; a secure one hides its text.
    auto mail = native::newTextField(400, 900, 600, 60);
    mail->placeholder = "E-mail";
    mail->setText("guru@demo");
    rt.stage()->insert(mail);
    auto pass = native::newTextField(400, 1000, 600, 60);
    pass->placeholder = "Password";
    // The value shows one star for each character: "abc" is read out as "***".
    pass->isSecure = true;
    pass->setText("abc");
    rt.stage()->insert(pass);
    SwitchOptions so;
    so.x = 400;
    so.y = 1100;
    so.initialSwitchState = true;
    auto sw = std::make_shared<OnOffSwitch>(so);
    // The switch has no text of its own to be named after, so it is given a name; its value "on"
    // comes from the initial state.
    sw->accessName = "Notifications";
    rt.stage()->insert(sw);

    const auto tree = access::accessibleTree(rt);
    std::vector<std::string> got;
    for (const auto& n : tree)
        got.push_back(std::string(access::roleName(n.role)) + " " + n.name + " " + n.value);
    // The parts are joined with single spaces, so an entry without a value ends in a space.
    EXPECT_EQ(got, (std::vector<std::string>{"text Welcome ", "button Log in ", "button Cancel ",
                                             "button Order 12, Pick up at 5 PM ", "button Call ",
                                             "field E-mail guru@demo", "field Password ***",
                                             "switch Notifications on"}));
    // Boxes are content coordinates: the image button is 40 x 40 around (400, 200).
    const Rect b = tree[1].bounds;
    EXPECT_DOUBLE_EQ(b.x, 380);
    EXPECT_DOUBLE_EQ(b.y, 180);
    EXPECT_DOUBLE_EQ(b.w, 40);
    // Entries 5, 6 and 7 are the mail field, the password field and the switch.
    EXPECT_TRUE(tree[5].bounds.w > 0 && tree[6].secure && tree[7].checked);
}

// The "Call" button lies exactly in the middle of the row, at (400, 460) on screen, so a press
// aimed blindly at the row's centre would hit the button instead. The two counters tell which of
// them answered.
TEST_F(AccessibleScreen, PressingARowTapsTheRowAndNotItsOwnButton) {
    int taps = 0, calls = 0;
    row(400, &taps, &calls);
    const auto tree = access::accessibleTree(rt);
    // Stops the test here if an entry is missing, since the lines below index the tree.
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_TRUE(access::press(rt, tree[0]));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(access::press(rt, tree[1]));
    EXPECT_EQ(calls, 1);
}

TEST_F(AccessibleScreen, TheOverlayComesFirstAndTheAlertLastAsADialog) {
    // A scene whose only content is its title, so each name in the tree tells which scene it came
    // from.
    struct Labelled : Scene {
        explicit Labelled(std::string t) : title(std::move(t)) {}
        void create(const SceneParams&) override {
            auto o = display::newText(title, {"system", 24});
            o->setPosition(400, 100);
            view()->insert(o);
        }
        std::string title;
    };
    rt.composer().registerScene("a", [] { return std::make_unique<Labelled>("Scene"); });
    rt.composer().registerScene("b", [] { return std::make_unique<Labelled>("Popup"); });
    rt.composer().gotoScene("a");
    rt.composer().showOverlay("b");
    rt.settle();
    // The alert belongs to no scene; it is added to the tree as a node of its own, with its
    // buttons as children.
    native::showAlert("Sign out?", "You will need your password.", {"Cancel", "Sign out"});
    const auto tree = access::accessibleTree(rt);
    ASSERT_EQ(tree.size(), 3u);
    EXPECT_EQ(tree[0].name, "Popup");
    EXPECT_EQ(tree[1].name, "Scene");
    EXPECT_EQ(tree[2].role, access::Role::Dialog);
    EXPECT_EQ(tree[2].name, "Sign out?");
    ASSERT_EQ(tree[2].children.size(), 2u);
    EXPECT_EQ(tree[2].children[1].name, "Sign out");
    // The search goes down into the dialog's children, as "Sign out" is not a top-level entry.
    // Alert buttons are numbered from 1, so the child at index 1 has alertButton 2.
    const access::Node* b = access::findControl(tree, "Sign out");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->alertButton, 2);
}

// The ring has three stops, "Log in", "E-mail" and "Cancel"; the "Welcome" text is no control and
// is passed over.
TEST_F(AccessibleScreen, TabWalksTheControlsAndEnterPresses) {
    int presses = 0, cancels = 0;
    text("Welcome", 400, 50);
    imageButton(400, 200, &presses);
    auto mail = native::newTextField(400, 300, 600, 60);
    mail->placeholder = "E-mail";
    rt.stage()->insert(mail);
    auto cancel = labelButton("Cancel", 400, 500, &cancels);
    KeyboardFocus focus(rt);
    // Nothing is focused until the first step, so there is no ring to draw yet.
    EXPECT_FALSE(focus.ring());
    ASSERT_TRUE(focus.next());
    EXPECT_EQ(focus.focused()->name, "Log in");
    EXPECT_TRUE(focus.press());
    EXPECT_EQ(presses, 1);
    // A field in the ring has the keyboard; leaving it takes the keyboard away.
    ASSERT_TRUE(focus.next());
    EXPECT_EQ(native::keyboardFocus(), mail.get());
    ASSERT_TRUE(focus.next());
    EXPECT_EQ(focus.focused()->name, "Cancel");
    EXPECT_EQ(native::keyboardFocus(), nullptr);
    const auto ring = focus.ring();
    ASSERT_TRUE(ring);
    EXPECT_DOUBLE_EQ(ring->x, 300);  // the 200 x 60 button around (400, 500)
    // Round the end and back.
    ASSERT_TRUE(focus.next());
    EXPECT_EQ(focus.focused()->name, "Log in");
    ASSERT_TRUE(focus.previous());
    EXPECT_EQ(focus.focused()->name, "Cancel");
    // A control that goes takes the ring with it; the next Tab starts from the last.
    cancel->removeSelf();
    EXPECT_FALSE(focus.ring());
    EXPECT_FALSE(focus.press());
    // The place in the order is remembered although "Cancel" is gone, so one step back from there
    // gives "E-mail".
    ASSERT_TRUE(focus.previous());
    EXPECT_EQ(focus.focused()->name, "E-mail");
    // Tab goes on from a field the user clicked into.
    mail->userFocus();
    focus.clear();
    ASSERT_TRUE(focus.next());
    EXPECT_EQ(native::keyboardFocus(), nullptr);
    EXPECT_EQ(focus.focused()->name, "Log in");
}

TEST_F(AccessibleScreen, DriverDumpsRolesAndPressesByName) {
    int presses = 0, cancels = 0;
    imageButton(400, 200, &presses);
    // The disabled button stays in the dump, marked as such, so a script can see why a press is
    // refused.
    labelButton("Cancel", 400, 500, &cancels)->setEnabled(false);
    std::ostringstream out;
    Driver driver(rt, out, "");
    // A script has one command per line, and a name with a space needs quotes. The result is 0
    // when the commands succeed and 1 when one fails.
    EXPECT_EQ(driver.runText("press \"Log in\"\ndump\n"), 0) << out.str();
    EXPECT_EQ(presses, 1);
    EXPECT_NE(out.str().find("button \"Log in\" at 380,180 size 40x40"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("button \"Cancel\" disabled"), std::string::npos) << out.str();
    // A name that is nowhere says what there is; a disabled button is not pressed.
    out.str("");
    EXPECT_EQ(driver.runText("press Sign\n"), 1);
    EXPECT_NE(out.str().find("no control on screen is named \"Sign\" (there are \"Log in\", "
                             "\"Cancel\")"),
              std::string::npos)
        << out.str();
    out.str("");
    EXPECT_EQ(driver.runText("press Cancel\n"), 1);
    EXPECT_NE(out.str().find("is disabled"), std::string::npos) << out.str();
    // A refused press must not reach the button's listener either.
    EXPECT_EQ(cancels, 0);
}
