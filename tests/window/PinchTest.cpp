// Real touch in the window: a touch screen's fingers reach the engine each as a touch of its
// own, so a two-finger pinch on a note's photo zooms it, as on a phone. In-process (offscreen):
// the touch events are Qt's own, sent as a touch screen sends them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "engine/qt/PhoneWindow.h"
#include "order/info/ViewsFixture.h"
#include "ui/common/InputPopup.h"
#include "ui/common/Screen.h"
#include "ui/order/info/ImagePopupView.h"

namespace {

using ui::info::ImagePopupView;

struct Pinch : Views {
    std::unique_ptr<engine::PhoneWindow> window;
    QPointingDevice* screen = QTest::createTouchDevice();

    void SetUp() override {
        Views::SetUp();
        window = std::make_unique<engine::PhoneWindow>(rt);
        window->resize(450, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override {
        window.reset();
        Views::TearDown();
    }
    QPoint at(double x, double y) const { return window->contentToWindow({x, y}).toPoint(); }
    // Lets the touches Qt queued reach the engine, and the engine run.
    void settle() {
        QApplication::processEvents();
        rt.advance(20);
    }
};

TEST_F(Pinch, TwoFingersOnANotesPhotoZoomItAndOneFingerDragsIt) {
    const std::string path = picture("note-photo.jpg", 1600, 1200);
    ASSERT_TRUE(ui::showPopup({ImagePopupView::create,
                               {{"path", "note-photo.jpg"},
                                {"dir", path.substr(0, path.rfind('/'))},
                                {"x", 300},
                                {"y", 900},
                                {"scale", 0.3}},
                               {},
                               ImagePopupView::kDim}));
    rt.advance(400);
    auto* viewer = dynamic_cast<ImagePopupView*>(ui::currentPopupView());
    ASSERT_TRUE(viewer && viewer->photo());
    const double fit = viewer->fitScale();
    const ui::ScreenMetrics s = ui::screen();

    // Two fingers down 100 units apart, then 150: the photo grows by half (its cap).
    QTest::touchEvent(window.get(), screen)
        .press(0, at(s.centerX - 50, s.centerY))
        .press(1, at(s.centerX + 50, s.centerY));
    settle();
    QTest::touchEvent(window.get(), screen).stationary(0).move(1, at(s.centerX + 75, s.centerY));
    settle();
    EXPECT_NEAR(viewer->photo()->xScale(), 1.25 * fit, 0.02 * fit);
    QTest::touchEvent(window.get(), screen)
        .move(0, at(s.centerX - 75, s.centerY))
        .move(1, at(s.centerX + 75, s.centerY));
    settle();
    EXPECT_NEAR(viewer->photo()->xScale(), 1.5 * fit, 0.02 * fit);
    QTest::touchEvent(window.get(), screen).release(0, at(s.centerX - 75, s.centerY)).stationary(1);
    QTest::touchEvent(window.get(), screen).release(1, at(s.centerX + 75, s.centerY));
    settle();
    rt.advance(300);
    EXPECT_TRUE(popupUp());
    EXPECT_NEAR(viewer->photo()->xScale(), 1.5 * fit, 0.02 * fit);  // the zoom stays

    // One finger drags it up past the middle: the viewer closes, as a flick away does.
    QTest::touchEvent(window.get(), screen).press(0, at(s.centerX, s.centerY));
    settle();
    QTest::touchEvent(window.get(), screen).move(0, at(s.centerX, s.centerY - 700));
    settle();
    QTest::touchEvent(window.get(), screen).release(0, at(s.centerX, s.centerY - 700));
    settle();
    rt.advance(300);
    EXPECT_FALSE(popupUp());
}

}  // namespace
