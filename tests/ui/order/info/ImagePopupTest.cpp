/*
 * Drives the photo viewer popup with simulated fingers and checks the scale, the position and
 * whether the popup is still up. The fixture opens a picture of a chosen size, and the tests then
 * send touches in the order Began, Moved, Ended, letting time run after each. One test pinches
 * with two fingers and checks both limits of the scale, the other drags with one finger and tells
 * a short pull from one that closes the popup.
 */
#include "ViewsFixture.h"

#include "ui/common/Screen.h"
#include "ui/order/info/ImagePopupView.h"

namespace {

using nlohmann::json;
using ui::info::ImagePopupView;

struct Viewer : Views {
    ImagePopupView* open(int w, int h) {
        const std::string path = picture("photo.jpg", w, h);
        // The popup takes the folder and the file name apart. The position and the scale of 0.3
        // are not where the photo rests: after the wait below it is expected centred and at the
        // fit scale.
        EXPECT_TRUE(ui::showPopup({ImagePopupView::create,
                                   {{"path", "photo.jpg"},
                                    {"dir", path.substr(0, path.rfind('/'))},
                                    {"x", 300},
                                    {"y", 900},
                                    {"scale", 0.3}},
                                   {},
                                   ImagePopupView::kDim}));
        rt.advance(400);
        // Null when no popup is up or another kind is, so check it before use.
        return dynamic_cast<ImagePopupView*>(ui::currentPopupView());
    }
    void finger(engine::TouchPhase phase, int id, double x, double y) {
        rt.touch(phase, x, y, id);
        rt.advance(20);
    }
};

TEST_F(Viewer, OpensAtTheFitScaleAndPinchStaysWithinItAndOneAndAHalfTimes) {
    ImagePopupView* v = open(1600, 1200);
    ASSERT_TRUE(v && v->photo());
    const ui::ScreenMetrics s = ui::screen();
    // The width decides the fit for this photo: a screen 800 wide would give 0.5.
    EXPECT_NEAR(v->fitScale(), s.screenWidth / 1600, 1e-9);
    EXPECT_NEAR(v->photo()->xScale(), v->fitScale(), 1e-6);
    EXPECT_NEAR(v->photo()->x(), s.centerX, 0.5);

    finger(engine::TouchPhase::Began, 1, s.centerX - 50, s.centerY);
    finger(engine::TouchPhase::Began, 2, s.centerX + 50, s.centerY);
    // The fingers go from 100 apart to 550, a ratio of 5.5, which the limit cuts to 1.5.
    finger(engine::TouchPhase::Moved, 2, s.centerX + 500, s.centerY);  // far apart: capped
    EXPECT_NEAR(v->photo()->xScale(), 1.5 * v->fitScale(), 1e-6);
    // Now they are 10 apart, a tenth of the starting distance, and the scale stops at the fit.
    finger(engine::TouchPhase::Moved, 2, s.centerX - 40,
           s.centerY);  // nearly together: not below the fit
    EXPECT_NEAR(v->photo()->xScale(), v->fitScale(), 1e-6);
    finger(engine::TouchPhase::Ended, 2, s.centerX - 40, s.centerY);
    // The finger still down moves nothing until a new touch.
    const double y = v->photo()->y();
    finger(engine::TouchPhase::Moved, 1, s.centerX - 50, s.centerY + 200);
    EXPECT_DOUBLE_EQ(v->photo()->y(), y);
    finger(engine::TouchPhase::Ended, 1, s.centerX - 50, s.centerY + 200);
    rt.advance(300);
    EXPECT_TRUE(popupUp());
}

TEST_F(Viewer, DraggingThePhotoUpPastTheMiddleClosesIt) {
    ImagePopupView* v = open(1600, 1200);
    const ui::ScreenMetrics s = ui::screen();
    // A short drag slides back to the centre.
    finger(engine::TouchPhase::Began, 1, s.centerX, s.centerY);
    // The finger moves 100 up, too little to close the popup.
    finger(engine::TouchPhase::Moved, 1, s.centerX + 300, s.centerY - 100);
    EXPECT_NEAR(v->photo()->x(), s.centerX, 0.5);  // as wide as the screen: no sideways move
    finger(engine::TouchPhase::Ended, 1, s.centerX + 300, s.centerY - 100);
    rt.advance(300);
    EXPECT_TRUE(popupUp());
    EXPECT_NEAR(v->photo()->y(), s.screenTop + s.screenHeight / 2, 0.5);

    finger(engine::TouchPhase::Began, 1, s.centerX, s.centerY);
    // A pull of 700 up, against 100 before, is enough to close it once the finger lifts.
    finger(engine::TouchPhase::Moved, 1, s.centerX, s.centerY - 700);
    finger(engine::TouchPhase::Ended, 1, s.centerX, s.centerY - 700);
    rt.advance(300);
    EXPECT_FALSE(popupUp());
}

}  // namespace
