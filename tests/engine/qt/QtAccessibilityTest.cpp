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
#include "engine/widget/TableView.h"

using namespace engine;

namespace {

// Global because Qt's update handler is a plain function pointer, which has no room for a captured
// object. TearDown empties it for the next test.
std::vector<std::pair<QAccessible::Event, QString>> events;

// Takes the name at the moment of the event, so a later change of the object does not alter what
// was recorded. An event without an interface gets an empty name.
void record(QAccessibleEvent* e) {
    QAccessibleInterface* i = e->accessibleInterface();
    events.emplace_back(e->type(), i ? i->text(QAccessible::Name) : QString());
}

// A phone window over a headless runtime. Tests put objects on the runtime's stage and look at
// them through canvas, the window's accessibility interface, as assistive technology would.
class QtAccessible : public ::testing::Test {
  protected:
    void SetUp() override {
        // Alerts are kept outside the fixture, so they are cleared before and after each test; one
        // left over would show up as an extra child.
        native::clearAlerts();
        window = std::make_unique<PhoneWindow>(rt);
        window->show();
        canvas = QAccessible::queryAccessibleInterface(window.get());
        ASSERT_NE(canvas, nullptr);
    }
    void TearDown() override {
        // Both listeners go before the window does, so that its destruction records nothing.
        QAccessible::installUpdateHandler(nullptr);
        AccessibleAnnouncer::setListener(nullptr);
        window.reset();
        native::clearAlerts();
        events.clear();
    }
    // A 200 x 80 button centred on x, y that adds its label to pressed when released. The label is
    // captured by value, since the lambda outlives this call.
    std::shared_ptr<widget::Button> button(const std::string& label, double x, double y) {
        widget::ShapeButtonOptions o;
        o.label = label;
        o.x = x;
        o.y = y;
        o.width = 200;
        o.height = 80;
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
    // Looked up anew each time, because the index follows the layout and moves when objects come,
    // go or scroll.
    QAccessibleInterface* child(int i) { return canvas->child(i); }

    // Declared before the window, which is built on it, and so destroyed after it.
    HeadlessRuntime rt;
    std::unique_ptr<PhoneWindow> window;
    QAccessibleInterface* canvas = nullptr;
    std::vector<std::string> pressed;
};

}  // namespace

TEST_F(QtAccessible, CanvasChildrenHaveRolesNamesAndWindowBoxes) {
    // The button is inserted before the field but lies below it, so the order expected further
    // down shows that position counts and not the order of insertion.
    text("Welcome", 400, 100);
    button("Log in", 400, 700);
    auto field = native::newTextField(400, 400, 600, 60);
    field->placeholder = "E-mail";
    rt.stage()->insert(field);
    native::showAlert("Offline", "Check the connection.", {"OK"});

    EXPECT_EQ(canvas->role(), QAccessible::Window);
    // The window's name carries the screen's title, here the text at the top.
    EXPECT_EQ(canvas->text(QAccessible::Name), "Quillora: Welcome");
    // The alert counts as one child; its button is a child of the dialog and not of the canvas.
    ASSERT_EQ(canvas->childCount(), 4);
    struct Expect {
        QAccessible::Role role;
        const char* name;
    } expected[] = {{QAccessible::StaticText, "Welcome"},  // as laid out, top to bottom
                    {QAccessible::EditableText, "E-mail"},
                    {QAccessible::PushButton, "Log in"},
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
    // A QRect made from two points includes both corner pixels, so the lower right one is moved in
    // by a pixel to get the true width and height.
    const QRect expectedBox(window->mapToGlobal(tl.toPoint()),
                            window->mapToGlobal(br.toPoint()) - QPoint(1, 1));
    const QRect box = child(2)->rect();
    EXPECT_NEAR(box.x(), expectedBox.x(), 1);
    EXPECT_NEAR(box.y(), expectedBox.y(), 1);
    // Each edge may be rounded by a pixel, so a size, which depends on two edges, is allowed twice
    // the tolerance of a position.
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
    QAccessibleInterface* b = child(1);  // below the field
    ASSERT_EQ(b->text(QAccessible::Name), "Log in");
    QAccessibleActionInterface* act = b->actionInterface();
    ASSERT_NE(act, nullptr);
    EXPECT_EQ(act->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    act->doAction(QAccessibleActionInterface::pressAction());
    // The press has reached onRelease by the time doAction returns; the runtime need not advance.
    EXPECT_EQ(pressed, std::vector<std::string>{"Log in"});
    child(0)->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(native::keyboardFocus(), field.get());

    int answered = 0;
    native::showAlert("Sign out?", "", {"Cancel", "Sign out"},
                      [&](const AlertEvent& e) { answered = e.index; });
    QAccessibleInterface* dialog = child(2);
    ASSERT_EQ(dialog->role(), QAccessible::Dialog);
    // Children count from 0 but the alert's event counts its buttons from 1, so pressing child 1,
    // "Sign out", answers 2. The initial 0 therefore stands for no answer yet.
    dialog->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    rt.advance(10);
    EXPECT_EQ(answered, 2);
}

TEST_F(QtAccessible, KeyboardRingIsTheFocusedChildAndEnterPresses) {
    button("First", 400, 300);
    button("Second", 400, 600);
    // The first Tab puts the ring on "First", the second moves it on to "Second".
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &tab);
    QApplication::sendEvent(window.get(), &tab);
    ASSERT_NE(canvas->focusChild(), nullptr);
    EXPECT_EQ(canvas->focusChild()->text(QAccessible::Name), "Second");
    EXPECT_TRUE(child(1)->state().focused);
    EXPECT_FALSE(child(0)->state().focused);
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(window.get(), &backtab);
    EXPECT_EQ(canvas->focusChild()->text(QAccessible::Name), "First");
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(window.get(), &space);
    QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
    QApplication::sendEvent(window.get(), &spaceUp);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    // Space, sent as press and release, and Return, sent as a press alone, each pressed the button
    // in the ring once.
    EXPECT_EQ(pressed, (std::vector<std::string>{"First", "First"}));
}

TEST_F(QtAccessible, ChangesAreAnnouncedOnlyWhileAssistiveTechnologyListens) {
    QAccessible::installUpdateHandler(record);  // the platform's way: it sees nothing either
    auto status = text("Waiting", 400, 100);
    // The tests call update() themselves, so each knows exactly which changes an announcement
    // covers.
    window->announcer().update();
    EXPECT_TRUE(events.empty());  // nobody listens: nothing is computed or sent

    AccessibleAnnouncer::setListener(record);
    window->announcer().update();  // the first look is a new screen
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1], std::make_pair(QAccessible::NameChanged, QString("Quillora: Waiting")));
    EXPECT_EQ(events[2], std::make_pair(QAccessible::Focus, QString("Waiting")));
    events.clear();

    window->announcer().update();
    EXPECT_TRUE(events.empty());  // nothing changed
    status->setText("Picked up");
    window->announcer().update();
    // A text that changes on the same screen gives just its own event: no reorder, no new focus,
    // and none for the window, though its name carried the old text.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, QAccessible::NameChanged);
    EXPECT_EQ(events[0].second, "Picked up");
    events.clear();

    // A new scene: the window is renamed and its children reordered, and the focus moves to
    // the new screen's title.
    struct Titled : Scene {
        void create(const SceneParams&) override {
            auto o = display::newText("Dashboard", {"system", 30});
            o->setPosition(400, 100);
            view()->insert(o);
        }
    };
    // The text was put on the stage itself and not in a scene, so it is taken away by hand; it
    // would otherwise lie at the same place as the new title.
    status->removeSelf();
    rt.composer().registerScene("dash", [] { return std::make_unique<Titled>(); });
    rt.composer().gotoScene("dash");
    // Lets the change of scene finish, so that the update compares complete screens.
    rt.settle();
    window->announcer().update();
    std::vector<QAccessible::Event> types;
    for (const auto& e : events) types.push_back(e.first);
    // The order matters to a listener: first the new set of children, then the window's new name,
    // and the focus last.
    EXPECT_EQ(types,
              (std::vector<QAccessible::Event>{QAccessible::ObjectReorder, QAccessible::NameChanged,
                                               QAccessible::Focus}));
    EXPECT_EQ(events[1].second, "Quillora: Dashboard");
    EXPECT_EQ(events[2].second, "Dashboard");
    EXPECT_EQ(canvas->focusChild()->text(QAccessible::Name), "Dashboard");
}

TEST_F(QtAccessible, AnErrorAsItComesAndEveryAlertAreAnnounced) {
    text("Sign in", 400, 100);
    AccessibleAnnouncer::setListener(record);
    // Uses up the announcements of a first look, so that what follows holds changes alone.
    window->announcer().update();
    events.clear();
    // A live text (the sign-in error) is read out when it comes and when it changes.
    auto error = text("Please type your email.", 400, 900);
    error->accessLive = true;
    // Comes in the same update as the live text but gets no Alert of its own; it shows only in the
    // reorder of the window's children.
    auto quiet = text("Not read out", 400, 1000);
    window->announcer().update();
    EXPECT_EQ(events, (decltype(events){{QAccessible::Alert, "Please type your email."},
                                        {QAccessible::ObjectReorder, "Quillora: Sign in"}}));
    events.clear();
    error->setText("Wrong password.");
    window->announcer().update();
    // A change in a live text sends both events: the new name, as for any text, and the Alert that
    // has it read out.
    EXPECT_EQ(events, (decltype(events){{QAccessible::NameChanged, "Wrong password."},
                                        {QAccessible::Alert, "Wrong password."}}));
    events.clear();

    // An alert: announced, the focus on its first button; when it goes, back on the title.
    native::showAlert("Sign out?", "", {"Cancel", "Sign out"});
    window->announcer().update();
    EXPECT_EQ(events, (decltype(events){{QAccessible::ObjectReorder, "Quillora: Sign in"},
                                        {QAccessible::Alert, "Sign out?"},
                                        {QAccessible::Focus, "Cancel"}}));
    EXPECT_EQ(canvas->focusChild()->text(QAccessible::Name), "Cancel");
    events.clear();
    native::pressAlertButton(1);
    // Gives the alert time to go before the next look.
    rt.advance(10);
    window->announcer().update();
    // No NameChanged here: the title was "Sign in" all along, so only the children and the focus
    // differ.
    EXPECT_EQ(events, (decltype(events){{QAccessible::ObjectReorder, "Quillora: Sign in"},
                                        {QAccessible::Focus, "Sign in"}}));
}

namespace {
// A list of 30 rows of 100 in a view 500 tall, with a button below it.
struct LongList : QtAccessible {
    std::shared_ptr<widget::TableView> list;
    void SetUp() override {
        // This override hides the fixture's SetUp, which must be called by hand; without it window
        // and canvas would stay null.
        QtAccessible::SetUp();
        widget::TableViewOptions o;
        o.left = 0;
        o.top = 200;
        o.width = 800;
        o.height = 500;
        // Row events count from 0, so the names are one higher: index 0 shows as "Row 1".
        o.onRowRender = [](const widget::RowEvent& e) {
            auto t = display::newText("Row " + std::to_string(e.index + 1), {"system", 30});
            t->setPosition(200, e.height / 2);
            e.row->insert(t);
        };
        // A touch passes through several phases; counting the release alone gives one entry per
        // press.
        o.onRowTouch = [this](const widget::RowEvent& e) {
            if (e.phase == engine::widget::RowPhase::Release)
                pressed.push_back("Row " + std::to_string(e.index + 1));
        };
        list = std::make_shared<widget::TableView>(o);
        // 30 rows of 100 make 3000 of content in a view of 500, so five whole rows fit at a time
        // and the others must be scrolled to.
        for (int i = 0; i < 30; ++i) list->insertRow({.height = 100});
        rt.stage()->insert(list);
        // Its box runs from 860 to 940, clear of the list's lower edge at 700.
        button("After", 400, 900);
        rt.advance(20);
    }
    // Sends one key and returns the name of what then has the keyboard ring, or an empty string if
    // nothing has it. Backtab carries Shift, as Qt reports Shift+Tab.
    std::string tab(Qt::Key k = Qt::Key_Tab) {
        QKeyEvent e(QEvent::KeyPress, k, k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(window.get(), &e);
        const access::Node* n = window->keyboard().focused();
        return n ? n->name : "";
    }
    // Finds the list by its role, since its index depends on what else is on the screen; null if
    // there is no pane.
    QAccessibleInterface* scrollPane() {
        for (int i = 0; i < canvas->childCount(); ++i)
            if (child(i)->role() == QAccessible::Pane) return child(i);
        return nullptr;
    }
};
}  // namespace

TEST_F(LongList, TabScrollsTheListOnToItsLastRowAndBack) {
    std::vector<std::string> visited;
    // 31 steps are the 30 rows and the button after them. Rows outside the view can be reached
    // only if the list scrolls along.
    for (int i = 0; i < 31; ++i) visited.push_back(tab());
    std::vector<std::string> expected;
    for (int i = 1; i <= 30; ++i) expected.push_back("Row " + std::to_string(i));
    expected.push_back("After");
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(tab(Qt::Key_Backtab), "Row 30");
    // The row in the ring shows whole, and Enter presses it.
    const Rect ring = *window->keyboard().ring();
    // The view spans 200 to 700. A ring within it that is still 100 high means the row was
    // scrolled fully into sight and not cut off at an edge.
    EXPECT_GE(ring.y, 200 - 0.5);
    EXPECT_LE(ring.bottom(), 700 + 0.5);
    EXPECT_NEAR(ring.h, 100, 0.5);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    rt.advance(300);
    EXPECT_EQ(pressed, std::vector<std::string>{"Row 30"});
    // And back up the list to its first row.
    std::string name;
    // 29 steps back from "Row 30" end on "Row 1".
    for (int i = 0; i < 29; ++i) name = tab(Qt::Key_Backtab);
    EXPECT_EQ(name, "Row 1");
}

TEST_F(LongList, AScreenReaderScrollsThroughEveryRowAndPressesOne) {
    QAccessibleInterface* pane = scrollPane();
    ASSERT_NE(pane, nullptr);
    QAccessibleActionInterface* act = pane->actionInterface();
    ASSERT_NE(act, nullptr);
    // Only the directions that still have something to show are offered: down alone at the top, up
    // alone at the end.
    EXPECT_EQ(act->actionNames(), QStringList{QAccessibleActionInterface::scrollDownAction()});
    std::vector<std::string> seen;
    // Collects row names in the order first seen. Successive pages may share rows, so a name
    // already in the list is skipped; with that, 30 entries mean that no row was jumped over.
    auto look = [&] {
        for (int i = 0; i < canvas->childCount(); ++i) {
            const std::string name = child(i)->text(QAccessible::Name).toStdString();
            if (child(i)->role() == QAccessible::PushButton && name.starts_with("Row ") &&
                std::find(seen.begin(), seen.end(), name) == seen.end())
                seen.push_back(name);
        }
    };
    look();
    // Scrolls as long as the list offers it. The limit of 20 pages ends the loop even if the
    // action never disappeared, and the checks below would then fail.
    for (int pages = 0;
         pages < 20 && act->actionNames().contains(QAccessibleActionInterface::scrollDownAction());
         ++pages) {
        act->doAction(QAccessibleActionInterface::scrollDownAction());
        look();
    }
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_EQ(seen.front(), "Row 1");
    EXPECT_EQ(seen.back(), "Row 30");
    EXPECT_EQ(act->actionNames(), QStringList{QAccessibleActionInterface::scrollUpAction()});
    // Back up to the 20th row, pressed through its own action.
    QAccessibleInterface* row = nullptr;
    // Goes up page by page and stops once the row is among the children, so the interface pressed
    // below is one found after the last scroll.
    for (int pages = 0; pages < 5 && !row; ++pages) {
        act->doAction(QAccessibleActionInterface::scrollUpAction());
        for (int i = 0; i < canvas->childCount(); ++i)
            if (child(i)->text(QAccessible::Name) == "Row 20") row = child(i);
    }
    ASSERT_NE(row, nullptr);
    row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    rt.advance(300);
    EXPECT_EQ(pressed, std::vector<std::string>{"Row 20"});
}
