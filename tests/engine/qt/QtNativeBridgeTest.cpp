// The window's native views in-process (offscreen): the alert drawn in the phone screen and
// answered by mouse and keys, and the real editors standing in for fields.
#include "engine/qt/QtNativeBridge.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"
#include "engine/native/NativePainter.h"
#include "engine/qt/PhoneWindow.h"
#include "engine/widget/Button.h"

using namespace engine;

namespace {

class Bridge : public ::testing::Test {
  protected:
    void SetUp() override {
        native::clearAlerts();
        window = std::make_unique<PhoneWindow>(rt);
        bridge = std::make_unique<QtNativeBridge>(*window);
        window->show();
        // Consumed, so a back key does not leave the app; counted.
        rt.system().addKeyListener([this](const KeyEvent& e) {
            if (e.keyName == "back") ++backs;
            return true;
        });
    }
    void TearDown() override {
        bridge.reset();
        window.reset();
        native::clearAlerts();
    }
    // Lets the app's loop and Qt's run, as a frame of the window does.
    void frame() {
        rt.advance(40);
        bridge->sync();
        window->drawFrame();
        QApplication::processEvents();
    }
    QImage grab() {
        frame();
        return window->grab().toImage();
    }
    QPoint toWindow(const Rect& r) const {
        return window->contentToWindow({r.x + r.w / 2, r.y + r.h / 2}).toPoint();
    }
    void click(QPoint at) {
        QWidget* target = window->childAt(at);
        if (!target) target = window.get();
        const QPoint local = target->mapFrom(window.get(), at);
        QMouseEvent press(QEvent::MouseButtonPress, local, window->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, window->mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    }
    void key(int code, const QString& text = {}) {
        QKeyEvent down(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(window.get(), &down);
        QKeyEvent up(QEvent::KeyRelease, code, Qt::NoModifier, text);
        QApplication::sendEvent(window.get(), &up);
    }
    native::AlertId alert(std::vector<std::string> buttons) {
        return native::showAlert("Sign out?", "Your changes are kept.", std::move(buttons),
                                 [this](const AlertEvent& e) { answers.push_back(e); });
    }

    HeadlessRuntime rt;
    std::unique_ptr<PhoneWindow> window;
    std::unique_ptr<QtNativeBridge> bridge;
    std::vector<AlertEvent> answers;
    int backs = 0;
};

TEST_F(Bridge, AnAlertIsDrawnInThePhoneScreenOverADimmedScreenAndTakesEveryClick) {
    widget::ShapeButtonOptions o;
    o.label = "Under";
    o.x = 400;
    o.y = 711;
    o.width = 800;
    o.height = 1422;
    auto bg = widget::newShapeButton(o);
    int under = 0;
    bg->addTapListener([&](const TapEvent&) { return ++under > 0; });
    rt.stage()->insert(bg);
    const QImage before = grab();
    alert({"Cancel", "Sign out"});
    const QImage shown = grab();
    const auto layout = native::layoutAlert(*native::topAlert(), rt.device());
    // Outside the card the screen is darker; the card itself is white.
    const QPoint corner = toWindow({20, 20, 1, 1});
    EXPECT_LT(qGray(shown.pixel(corner)), qGray(before.pixel(corner)) - 20);
    const QPoint inCard = toWindow({layout.card.x + 10, layout.card.y + 10, 1, 1});
    EXPECT_EQ(shown.pixel(inCard), qRgb(255, 255, 255));

    // A click beside the card reaches nothing under it; one on "Sign out" answers it.
    click(corner);
    frame();
    EXPECT_EQ(under, 0);
    EXPECT_TRUE(answers.empty());
    click(toWindow(layout.buttons[1]));
    frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].action, AlertAction::Clicked);
    EXPECT_EQ(answers[0].index, 2);
    EXPECT_EQ(native::topAlert(), nullptr);
    // Gone: clicks reach the screen again.
    click(corner);
    frame();
    EXPECT_EQ(under, 1);
}

TEST_F(Bridge, AFingerOnTheAlertsButtonPressesIt) {
    QPointingDevice* screen = QTest::createTouchDevice();
    alert({"Cancel", "Sign out"});
    frame();
    const auto layout = native::layoutAlert(*native::topAlert(), rt.device());
    const QPoint on = toWindow(layout.buttons[1]);
    QTest::touchEvent(window.get(), screen).press(0, on);
    QTest::touchEvent(window.get(), screen).release(0, on);
    frame();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].index, 2);
}

TEST_F(Bridge, TheKeysAnswerTheAlertAndNeverReachTheAppUnderIt) {
    struct Case {
        std::vector<int> keys;
        AlertAction action;
        int index;
    } cases[] = {
        {{Qt::Key_Return}, AlertAction::Clicked, 1},  // the first button is in the ring at first
        {{Qt::Key_Tab, Qt::Key_Space}, AlertAction::Clicked, 2},
        {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Enter}, AlertAction::Clicked, 1},  // round to the first
        {{Qt::Key_Backtab, Qt::Key_Return}, AlertAction::Clicked, 2},
        {{Qt::Key_Escape},
         AlertAction::Cancelled,
         0},  // as a phone's back key does, not the app's back
        {{Qt::Key_A, Qt::Key_Escape}, AlertAction::Cancelled, 0},
    };
    for (const Case& c : cases) {
        answers.clear();
        alert({"One", "Two"});
        frame();
        for (int k : c.keys) {
            if (k == Qt::Key_Tab || k == Qt::Key_Backtab) {
                QKeyEvent tab(QEvent::KeyPress, k,
                              k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                QApplication::sendEvent(window.get(), &tab);
            } else {
                key(k, k == Qt::Key_Space ? " " : k == Qt::Key_A ? "a" : "");
            }
        }
        frame();
        ASSERT_EQ(answers.size(), 1u) << c.keys.size();
        EXPECT_EQ(answers[0].action, c.action);
        EXPECT_EQ(answers[0].index, c.index);
    }
    EXPECT_EQ(backs, 0);
    // With no alert up, Escape is the back key again.
    key(Qt::Key_Escape);
    frame();
    EXPECT_EQ(backs, 2);  // down and up
}

TEST_F(Bridge, AnEditorIsTheFieldInTheAppsFontAndItsPlaceholderShowsWhole) {
    // The clients' search field: 220 wide, size 32, placeholder "Search clients".
    auto field = native::newTextField(660, 97, 220, 48);
    field->placeholder = "Search clients";
    field->fontSize = 32;
    field->hasBackground = false;
    rt.stage()->insert(field);
    for (const QSize size : {QSize(506, 900), QSize(360, 640), QSize(900, 1600)}) {
        window->resize(size);
        frame();
        auto* editor = window->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(QFontInfo(editor->font()).family(), "Roboto") << size.width();
        const int room = editor->contentsRect().width() - 4;  // Qt keeps 2 pixels each side
        EXPECT_LE(QFontMetrics(editor->font()).horizontalAdvance(editor->placeholderText()), room)
            << size.width();
    }
}

// The placeholder in the field's own colour where it has one (the high-contrast palette's),
// else in the text's colour faded.
TEST_F(Bridge, AnEditorDrawsThePlaceholderInTheFieldsPlaceholderColour) {
    auto field = native::newTextField(400, 400, 600, 60);
    field->placeholder = "Type your email here";
    field->fontSize = 32;
    field->textColor = {0, 0, 0, 1};
    field->placeholderColor = Color{0, 0.6, 0, 1};
    rt.stage()->insert(field);
    frame();
    auto* editor = window->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Pixels of the placeholder's strokes in full green (#009900).
    auto fullGreen = [&] {
        frame();
        const QImage shown = editor->grab().toImage();
        int n = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) n += shown.pixel(x, y) == 0xff009900;
        return n;
    };
    EXPECT_GT(fullGreen(), 50);
    field->placeholderColor.reset();
    field->textColor = {0, 0.6, 0, 1};
    EXPECT_EQ(fullGreen(), 0);
}

TEST_F(Bridge, TextSetThroughTheAccessibleTextInterfaceIsTypedIntoTheField) {
    auto field = native::newTextField(400, 400, 600, 60);
    field->placeholder = "Type your email here";
    rt.stage()->insert(field);
    std::vector<InputEvent> events;
    field->addInputListener([&](const InputEvent& e) { events.push_back(e); });
    frame();
    auto* editor = window->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(editor);
    ASSERT_NE(text, nullptr);
    text->setText(QAccessible::Value, "guru@demo.quillora");
    frame();
    EXPECT_EQ(field->text(), "guru@demo.quillora");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().phase, InputPhase::Editing);
    EXPECT_EQ(events.back().text, "guru@demo.quillora");
    ASSERT_NE(text->editableTextInterface(), nullptr);
    text->editableTextInterface()->insertText(0, ">");
    frame();
    EXPECT_EQ(field->text(), ">guru@demo.quillora");
    // The app's own text is no input of the user's.
    const std::size_t typed = events.size();
    field->setText("set by the app");
    frame();
    EXPECT_EQ(editor->text(), "set by the app");
    EXPECT_EQ(events.size(), typed);
}

}  // namespace
