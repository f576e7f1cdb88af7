// The phone screen through Qt's accessibility API, in-process: the canvas and its objects, their
// boxes in window coordinates, their actions, and what is announced when the screen changes.
#include "engine/qt/QtAccessibility.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <vector>

#include "engine/composer/Composer.h"
#include "engine/display/Text.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"
#include "engine/qt/PhoneWindow.h"
#include "engine/widget/Button.h"

using namespace engine;

namespace {

// Lives outside the fixture because Qt's update handler is a plain function pointer, which cannot
// capture a test object. It outlasts a test, so TearDown empties it.
std::vector<std::pair<QAccessible::Event, QString>> events;

// The name is copied out here because the event belongs to its sender and need not outlive the
// call. An event without an interface is kept with an empty name.
void record(QAccessibleEvent* e) {
    QAccessibleInterface* i = e->accessibleInterface();
    events.emplace_back(e->type(), i ? i->text(QAccessible::Name) : QString());
}

// SetUp shows a window over the headless runtime and takes the canvas's interface from it; tests
// put objects on the runtime's stage and read them back through that interface. Members are
// destroyed in reverse order, so rt has to stay declared before window.
class QtAccessible : public ::testing::Test {
  protected:
    void SetUp() override {
        // Alerts are kept outside the fixture, and a leftover one would show up as another child
        // of the canvas, upsetting the counts and indexes the tests rely on.
        native::clearAlerts();
        window = std::make_unique<PhoneWindow>(rt);
        window->show();
        canvas = QAccessible::queryAccessibleInterface(window.get());
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override {
        // Both handlers come off before the window goes, so events raised while it is torn down do
        // not reach record.
        QAccessible::installUpdateHandler(nullptr);
        AccessibleAnnouncer::setListener(nullptr);
        window.reset();
        native::clearAlerts();
        events.clear();
    }
    // x and y give the centre: a button at (400, 700) covers 300 to 500 across and 660 to 740
    // down.
    std::shared_ptr<widget::Button> button(const std::string& label, double x, double y) {
        widget::ShapeButtonOptions o;
        o.label = label;
        o.x = x;
        o.y = y;
        o.width = 200;
        o.height = 80;
        // The label is copied into the callback, since the button outlives this call's argument.
        o.onRelease = [this, label](const TouchEvent&) { pressed.push_back(label); };
        auto b = widget::newShapeButton(o);
        rt.stage()->insert(b);
        return b;
    }
    std::shared_ptr<Text> text(const std::string& t, double x, double y) {
        auto o = display::newText(t, {"system", 30});
        o->setPosition(x, y);
        rt.stage()->insert(o);
        return o;
    }
    QAccessibleInterface* child(int i) { return canvas->child(i); }

    HeadlessRuntime rt;
    std::unique_ptr<PhoneWindow> window;
    QAccessibleInterface* canvas = nullptr;
    std::vector<std::string> pressed;
};

}  // namespace

TEST_F(QtAccessible, CanvasChildrenHaveRolesNamesAndWindowBoxes) {
    text("Welcome", 400, 100);
    button("Log in", 400, 700);
    auto field = native::newTextField(400, 400, 600, 60);
    field->placeholder = "E-mail";
    rt.stage()->insert(field);
    native::showAlert("Offline", "Check the connection.", {"OK"});

    EXPECT_EQ(canvas->role(), QAccessible::Client);
    EXPECT_EQ(canvas->text(QAccessible::Name), "Quillora: Welcome");
    // The alert is not inserted into the stage, yet it counts as the fourth child. A wrong count
    // stops the test here, before the loop asks for children by index.
    ASSERT_EQ(canvas->childCount(), 4);
    struct Expect {
        QAccessible::Role role;
        const char* name;
    } expected[] = {{QAccessible::StaticText, "Welcome"},
                    {QAccessible::PushButton, "Log in"},
                    {QAccessible::EditableText, "E-mail"},
                    {QAccessible::Dialog, "Offline"}};
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* c = child(i);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isValid());
        EXPECT_EQ(c->role(), expected[i].role) << i;
        EXPECT_EQ(c->text(QAccessible::Name), expected[i].name) << i;
        EXPECT_EQ(c->parent(), canvas);
        EXPECT_EQ(canvas->indexOfChild(c), i);
        // The same object gives the same interface each time.
        EXPECT_EQ(child(i), c);
    }
    QAccessibleInterface* dialog = child(3);
    ASSERT_EQ(dialog->childCount(), 1);
    EXPECT_EQ(dialog->child(0)->role(), QAccessible::PushButton);
    EXPECT_EQ(dialog->child(0)->parent(), dialog);
    EXPECT_EQ(dialog->text(QAccessible::Description), "Check the connection.");

    // In drawing order, the alert on top last. The button's 200 x 80 box around content
    // (400, 700), in window coordinates.
    const QPointF tl = window->contentToWindow({300, 660});
    const QPointF br = window->contentToWindow({500, 740});
    // A QRect made from two points includes both, so its width is right - left + 1. Taking one
    // pixel off the far corner cancels that: from 10 to 60 the width would be 51, and with 59 it
    // is 50.
    const QRect expectedBox(window->mapToGlobal(tl.toPoint()),
                            window->mapToGlobal(br.toPoint()) - QPoint(1, 1));
    const QRect box = child(1)->rect();
    // toPoint rounds each corner to a whole pixel, so a position may differ by one and a size,
    // which depends on two edges, by two.
    EXPECT_NEAR(box.x(), expectedBox.x(), 1);
    EXPECT_NEAR(box.y(), expectedBox.y(), 1);
    EXPECT_NEAR(box.width(), expectedBox.width(), 2);
    EXPECT_NEAR(box.height(), expectedBox.height(), 2);
    // Hits find the topmost: the alert covers the button, not the title.
    EXPECT_EQ(canvas->childAt(box.center().x(), box.center().y()), child(3));
    const QPoint title = child(0)->rect().center();
    EXPECT_EQ(canvas->childAt(title.x(), title.y()), child(0));
}

TEST_F(QtAccessible, ActionsPressButtonsFocusFieldsAndAnswerAlerts) {
    button("Log in", 400, 700);
    auto field = native::newTextField(400, 400, 600, 60);
    field->placeholder = "E-mail";
    rt.stage()->insert(field);
    QAccessibleInterface* b = child(0);
    ASSERT_EQ(b->text(QAccessible::Name), "Log in");
    QAccessibleActionInterface* act = b->actionInterface();
    ASSERT_NE(act, nullptr);
    EXPECT_EQ(act->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    act->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed, std::vector<std::string>{"Log in"});
    child(1)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(native::keyboardFocus(), field.get());

    // Zero stands for no answer, because alert indexes count from one: child(1) below is the
    // second button, Sign out, and comes back as 2.
    int answered = 0;
    native::showAlert("Sign out?", "", {"Cancel", "Sign out"},
                      [&](const AlertEvent& e) { answered = e.index; });
    QAccessibleInterface* dialog = child(2);
    ASSERT_EQ(dialog->role(), QAccessible::Dialog);
    dialog->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    rt.advance(10);
    EXPECT_EQ(answered, 2);
}

TEST_F(QtAccessible, KeyboardRingIsTheFocusedChildAndEnterPresses) {
    button("First", 400, 300);
    button("Second", 400, 600);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // sendEvent delivers at once and does not take ownership, so one event on the stack can be
    // sent twice. The first Tab reaches First, the second moves on to Second.
    QApplication::sendEvent(window.get(), &tab);
    QApplication::sendEvent(window.get(), &tab);
    ASSERT_NE(canvas->focusChild(), nullptr);
    EXPECT_EQ(canvas->focusChild()->text(QAccessible::Name), "Second");
    EXPECT_TRUE(child(1)->state().focused);
    EXPECT_FALSE(child(0)->state().focused);
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(window.get(), &backtab);
    EXPECT_EQ(canvas->focusChild()->text(QAccessible::Name), "First");
    // Space is sent as a press and a release, Return as a press alone. Each activates the focused
    // button once, hence First twice in pressed.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(window.get(), &space);
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(window.get(), &spaceUp);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    EXPECT_EQ(pressed, (std::vector<std::string>{"First", "First"}));
}

TEST_F(QtAccessible, ChangesAreAnnouncedOnlyWhileAssistiveTechnologyListens) {
    QAccessible::installUpdateHandler(record);  // the platform's way: it sees nothing either
    auto status = text("Waiting", 400, 100);
    window->announcer().update();
    EXPECT_TRUE(events.empty());  // nobody listens: nothing is computed or sent

    AccessibleAnnouncer::setListener(record);
    window->announcer().update();  // the first look is a new screen
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().first, QAccessible::NameChanged);
    EXPECT_EQ(events.back().second, "Quillora: Waiting");
    events.clear();

    window->announcer().update();
    EXPECT_TRUE(events.empty());  // nothing changed
    status->setText("Picked up");
    window->announcer().update();
    // One event with the bare text, lacking the canvas's prefix, shows that the text object was
    // reported and the canvas was not.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, QAccessible::NameChanged);
    EXPECT_EQ(events[0].second, "Picked up");
    events.clear();

    // A new scene: the canvas is renamed and its children reordered.
    struct Titled : Scene {
        void create(const SceneParams&) override {
            auto o = display::newText("Dashboard", {"system", 30});
            o->setPosition(400, 100);
            view()->insert(o);
        }
    };
    // text() put this object straight on the stage, not in a scene's view, so it is removed by
    // hand to leave Dashboard as the screen's text.
    status->removeSelf();
    rt.composer().registerScene("dash", [] { return std::make_unique<Titled>(); });
    rt.composer().gotoScene("dash");
    rt.settle();
    window->announcer().update();
    std::vector<QAccessible::Event> types;
    // Types are compared as a whole list, so an extra event, or the rename coming before the
    // reorder, fails the test.
    for (const auto& e : events) types.push_back(e.first);
    EXPECT_EQ(types, (std::vector<QAccessible::Event>{QAccessible::ObjectReorder,
                                                      QAccessible::NameChanged}));
    EXPECT_EQ(events.back().second, "Quillora: Dashboard");
}
