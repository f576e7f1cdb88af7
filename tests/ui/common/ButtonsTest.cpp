/*
 * Builds the shared buttons on a headless runtime and checks their pictures, positions, labels and
 * reactions to touches. Touches are fed to the runtime in stage coordinates, so a button has to be
 * on the stage before it can react, and callbacks count or record what reaches them. The last
 * tests put a button inside a scroll view and check how far a finger may move before the view
 * takes the touch over. The brand paint is shared by all tests, so the fixture puts it back after
 * each one.
 */
#include <gtest/gtest.h>

#include "_support/BuildDir.h"

#include <cstdlib>
#include <tuple>

#include "core/Consts.h"
#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "ui/common/AddressSelector/AddressItem.h"
#include "ui/common/CElements.h"
#include "ui/common/ScrollDispatcher.h"
#include "ui/common/topbarGui.h"

namespace CE = ui::CElements;
using engine::widget::Button;

namespace {

// The runtime needs the resource directory to find the pictures that the buttons load.
engine::RuntimeConfig config() {
    engine::RuntimeConfig c;
    c.resourceDir = quillora::test::resourceDir();
    return c;
}

// Each test gets its own runtime and so an empty stage. The brand paint is a global that outlives
// the runtime, so without the reset a colour changed in one test would show up in the next.
struct Buttons : ::testing::Test {
    engine::HeadlessRuntime rt{config()};
    void TearDown() override { brandPaint = defaultBrandPaint(); }
    void tap(double x, double y) {
        rt.touch(engine::TouchPhase::Began, x, y);
        rt.touch(engine::TouchPhase::Ended, x, y);
    }
    // The local bounds are measured from the object's own origin, so adding their start to the
    // position gives the edge of the drawing wherever the anchor is.
    static double left(const Button& b) { return b.x() + b.localBounds().x; }
    static double top(const Button& b) { return b.y() + b.localBounds().y; }
};

}  // namespace

TEST_F(Buttons, EveryImageButtonLoadsItsPictures) {
    CE::Action none = [] {};
    // The two buttons whose callbacks take a touch event are built with a null one, so building
    // must not depend on having a callback.
    const std::vector<CE::Button> all = {
        CE::getBackButton(none),
        CE::getLoginBackButton(none),
        CE::getLogoutButton(none),
        CE::getThinPlusButton(none),
        CE::getRefreshButton(none),
        CE::getLoginProceedButton(none),
        CE::getMapButton(none),
        CE::getOrderMapButton(none),
        CE::getOrderCallButton(none),
        CE::getOrderSMSButton(none),
        CE::getPlusButton(none),
        CE::getNewServiceButton(none),
        CE::getMinusButton(none),
        CE::getEditServiceButton(none),
        CE::getRushButton(none),
        CE::getAcceptButton(none),
        CE::getDeclineButton(none),
        CE::getDeleteButton(none),
        CE::getAttachmentButton(none),
        CE::getNotePlusButton(none),
        CE::getNoteCloseButton(none),
        CE::getTransferButton(none),
        CE::getAddOrderButton("active", none),
        CE::getAddOrderButton("disabled", none),
        CE::getEditButton(nullptr),
        CE::getDashButton("wallet", nullptr),
        CE::getWidgetButton("images/refresh.png", "images/refreshOVER.png", none),
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Stops the test on a null button, since the next lines dereference it. The printed index
        // is the position in the list above.
        ASSERT_TRUE(all[i]) << i;
        EXPECT_GT(all[i]->contentWidth(), 0) << i;
        EXPECT_TRUE(all[i]->hasOverLook()) << i;
    }
    // These four have a picture but no separate look while pressed, so they are checked apart from
    // the list above.
    for (const auto& same : {CE::getTickButton(none), CE::getClientsPlusButton(none),
                             CE::getClientsSMSButton(none), CE::getClientsCallButton(none)}) {
        EXPECT_GT(same->contentWidth(), 0);
        EXPECT_FALSE(same->hasOverLook());
    }
}

TEST_F(Buttons, PlacedButtonsSitWhereTheScreensExpectThem) {
    // The expected places are worked out from the device's own sizes, so the test holds for
    // whatever screen the runtime simulates.
    const double status = rt.device().statusBarHeight;
    auto back = CE::getBackButton(nullptr);
    EXPECT_NEAR(left(*back), 50, 1e-9);
    EXPECT_NEAR(top(*back), status + 10, 1e-9);
    EXPECT_NEAR(left(*CE::getLoginBackButton(nullptr)), 55, 1e-9);
    EXPECT_NEAR(top(*CE::getLogoutButton(nullptr)), status + 25, 1e-9);
    EXPECT_NEAR(left(*CE::getRefreshButton(nullptr)), rt.device().actualWidth - 120, 1e-9);
    EXPECT_NEAR(top(*CE::getLoginProceedButton(nullptr)), rt.device().actualHeight * 0.78, 1e-9);
    EXPECT_EQ(CE::getWidgetButton("images/tick.png", "", nullptr)->x(), 0);
}

TEST_F(Buttons, ReleaseActionsRunOnceWhenLiftedOnTheButton) {
    int calls = 0;
    auto b = CE::getAcceptButton([&] { ++calls; });
    b->setPosition(300, 300);
    rt.stage()->insert(b);
    tap(300, 300);
    EXPECT_EQ(calls, 1);
    // The press starts on the button but is lifted far away at 780, 1300, so the count stays at
    // the 1 left by the tap.
    rt.touch(engine::TouchPhase::Began, 300, 300);
    rt.touch(engine::TouchPhase::Moved, 780, 1300);
    rt.touch(engine::TouchPhase::Ended, 780, 1300);
    EXPECT_EQ(calls, 1);

    // The dashboard button hands on the whole touch, move included, unlike the accept button,
    // which reports only a completed press.
    std::vector<engine::TouchPhase> phases;
    auto dash = CE::getDashButton("orders",
                                  [&](const engine::TouchEvent& e) { phases.push_back(e.phase); });
    dash->setPosition(300, 800);
    rt.stage()->insert(dash);
    rt.touch(engine::TouchPhase::Began, 300, 800);
    rt.touch(engine::TouchPhase::Moved, 305, 800);
    rt.touch(engine::TouchPhase::Ended, 305, 800);
    using enum engine::TouchPhase;
    EXPECT_EQ(phases, (std::vector<engine::TouchPhase>{Began, Moved, Ended}));

    // The edit button's callback also receives an event, but only the final phase: a tap sends two
    // phases and must count as one edit.
    int edits = 0;
    auto edit = CE::getEditButton([&](const engine::TouchEvent& e) {
        EXPECT_EQ(e.phase, engine::TouchPhase::Ended);
        ++edits;
    });
    edit->setPosition(600, 300);
    rt.stage()->insert(edit);
    tap(600, 300);
    EXPECT_EQ(edits, 1);
}

TEST_F(Buttons, SmallButtonsTakeTouchesOverAFingerSizedSquare) {
    int calls = 0;
    CE::Action count = [&] { ++calls; };
    // Each small control and the object whose drawing it is (its centre is the target's).
    std::vector<std::tuple<const char*, engine::ObjectRef, engine::DisplayObject*>> small;
    for (const auto& [name, b] : {std::pair{"back", CE::getBackButton(count)},
                                  std::pair{"login back", CE::getLoginBackButton(count)},
                                  std::pair{"log out", CE::getLogoutButton(count)},
                                  std::pair{"client's order", CE::getClientsPlusButton(count)},
                                  std::pair{"client's text", CE::getClientsSMSButton(count)},
                                  std::pair{"client's call", CE::getClientsCallButton(count)}}) {
        // All of these share one spot, which works because the loop below has only one holder on
        // the stage at a time.
        b->setPosition(400, 700);
        small.emplace_back(name, b, b.get());
    }
    // The bar itself goes on the stage, while the button inside it is what gets measured. Both of
    // its actions feed the same counter, so a tap that strays onto the other button would be
    // noticed too.
    for (const bool back : {true, false}) {
        auto bar = ui::TopbarGui::create();
        bar->setOnBackAction(count);
        bar->setOnRefreshAction(count);
        if (back) small.emplace_back("guide's back", bar, bar->backButton());
        if (!back) small.emplace_back("guide's reload", bar, bar->refreshButton());
    }
    auto row =
        ui::AddressItem::create(AddressModel(nlohmann::json{{"address", "12 Main St"}}), 600);
    row->setPosition(100, 700);
    row->setEditAction([&](ui::AddressItem&) { ++calls; });
    // The pencil is found by its name among the row's children. The plain pointer stays usable
    // because the row is kept as its holder.
    engine::DisplayObject* pencil = nullptr;
    for (const auto& c : row->children())
        if (c->name == "addressEdit") pencil = c.get();
    ASSERT_NE(pencil, nullptr);
    small.emplace_back("address row's edit", row, pencil);
    for (const auto& [name, holder, drawn] : small) {
        rt.stage()->insert(holder);
        // Touches are given in stage coordinates, so the drawing's bounds are mapped through its
        // parents. This has to come after the insert, when the holder is in its final place.
        const engine::Rect box = drawn->contentTransform().mapRect(drawn->localBounds());
        EXPECT_LT(box.w, CE::kMinTouchTarget) << name;  // draws less than a finger covers
        const double cx = box.x + box.w / 2, cy = box.y + box.h / 2,
                     reach = CE::kMinTouchTarget / 2;
        // A tap near the edge of the target, outside the drawing, is the control's; one beyond
        // the target is not.
        for (const auto& [dx, dy, fires] :
             {std::tuple{reach - 2, 0.0, true}, std::tuple{0.0, reach - 2, true},
              std::tuple{-(reach + 2), 0.0, false}, std::tuple{0.0, reach + 2, false}}) {
            // Starting from zero for each tap means a control that fires twice fails just like one
            // that does not fire.
            calls = 0;
            tap(cx + dx, cy + dy);
            EXPECT_EQ(calls, fires ? 1 : 0) << name << " at " << dx << "," << dy;
        }
        // Left in place, this control could take the taps meant for the next one.
        holder->removeSelf();
    }
}

TEST_F(Buttons, LabelledButtonsCarryTheirLooks) {
    auto more = CE::getLoadMoreButton(nullptr);
    EXPECT_EQ(more->getLabel(), "Load More");
    EXPECT_EQ(more->labelText()->size(), 37);
    EXPECT_NEAR(more->contentWidth(), 400, 2);
    EXPECT_EQ(CE::getLoginRestoreButton(nullptr)->getLabel(), "Forgot your password?");

    // The status button takes the brand paint's first colour as it is at build time.
    auto first = CE::getStatusButton(nullptr, "Pickup complete", nullptr);
    // Changed between the two builds on purpose: the first button must keep its old green of
    // 128/255, about 0.5, while the second turns red.
    brandPaint["color1"] = {1.0, 0.0, 0.0};
    auto second = CE::getStatusButton(nullptr, "Delivered", nullptr);
    // Relies on the button's first child being the shape that carries the fill; with any other
    // child there the cast would give null.
    auto fillOf = [](const CE::Button& b) {
        return std::dynamic_pointer_cast<engine::Shape>(b->child(0))->fill().color1;
    };
    EXPECT_NEAR(fillOf(first).g, 128 / 255.0, 1e-9);
    EXPECT_EQ(fillOf(second), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(first->getLabel(), "Pickup complete");
}

namespace {
// The button sits at 300 inside a view that starts at 200, so on the stage it is at 500, where the
// tests below begin their touches. The content is made 3000 high so that there is something to
// scroll.
struct Handover : Buttons {
    std::shared_ptr<engine::widget::ScrollView> view;
    CE::Button button;
    int presses = 0;
    void SetUp() override {
        view = CE::getDefaultScrollView(0, 200, 600);
        view->setScrollHeight(3000);
        rt.stage()->insert(view);
        button = CE::getAcceptButton([this] { ++presses; });
        button->setPosition(400, 300);
        view->insert(button);
        ui::dispatchScrollTouch(view, button);
    }
};
}  // namespace

// From 500 to 480 is exactly 20, which is not yet a drag, so lifting the finger still counts as a
// press.
TEST_F(Handover, ExactlyTwentyUnitsStayWithTheButton) {
    rt.touch(engine::TouchPhase::Began, 400, 500);
    rt.touch(engine::TouchPhase::Moved, 400, 480);
    EXPECT_FALSE(view->isDragging());
    rt.touch(engine::TouchPhase::Ended, 400, 480);
    EXPECT_EQ(presses, 1);
}

// From 500 to 479 is 21, one past the limit. The button is disabled at once and the later release
// must not press it, while the content moves up to a negative position. After a short advance of
// the clock the button must be enabled again, or it would stay dead after one scroll.
TEST_F(Handover, TwentyOneUnitsHandTheTouchToTheScrollView) {
    rt.touch(engine::TouchPhase::Began, 400, 500);
    rt.touch(engine::TouchPhase::Moved, 400, 479);
    EXPECT_TRUE(view->isDragging());
    EXPECT_FALSE(button->isEnabled());
    rt.touch(engine::TouchPhase::Moved, 400, 400);
    rt.touch(engine::TouchPhase::Ended, 400, 400);
    EXPECT_EQ(presses, 0);
    EXPECT_LT(view->getContentPosition().y, 0);
    rt.advance(20);
    EXPECT_TRUE(button->isEnabled());
}
