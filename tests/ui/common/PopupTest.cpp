/*
 * Opens popups over a recording scene and checks what they report when they close, and in which
 * order. The lower scene and the popup callbacks write to one shared event list, so their sequence
 * can be compared as a whole. open() shows a popup and advances the runtime; a test then drives
 * the current view by taps, the back key or tick(). A view pointer belongs to the popup on screen
 * and has to be fetched again after the next open. The date picker tests add a fixed time zone and
 * collect reported times as numbers.
 */
#include <gtest/gtest.h>

#include "_support/BuildDir.h"

#include <cstdlib>

#include "core/Navigation.h"
#include "core/TimeZone.h"
#include "engine/display/Shapes.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/native/NativeField.h"
#include "engine/widget/PickerWheel.h"
#include "ui/common/DateTimePopupView.h"
#include "ui/common/InputPopup.h"
#include "ui/common/OneBoxPopupView.h"
#include "ui/common/OverlayHooks.h"

using nlohmann::json;

namespace {

engine::RuntimeConfig config() {
    engine::RuntimeConfig c;
    c.resourceDir = quillora::test::resourceDir();
    return c;
}

struct Below : ui::AppScene {
    // The scene factory in SetUp sets this before handing the scene over, because the hooks use it
    // unchecked.
    std::vector<std::string>* log = nullptr;
    void onOverlayShown() override { log->push_back("shown"); }
    void onOverlayHidden() override { log->push_back("hidden"); }
};

struct Popups : ::testing::Test {
    std::vector<std::string> events;  // outlives the runtime, whose shutdown still reports
    engine::HeadlessRuntime rt{config()};

    // The lower scene has to be registered and entered before a popup opens, since it is the one
    // that logs shown and hidden. Navigation state outlives a test, so it is reset at both ends.
    void SetUp() override {
        resetNavigation();
        installBackKeyHandler(rt);
        ui::registerInputPopup(rt.composer());
        rt.composer().registerScene("below", [this] {
            auto s = std::make_unique<Below>();
            s->log = &events;
            return s;
        });
        rt.composer().gotoScene("below");
    }
    void TearDown() override { resetNavigation(); }

    ui::PopupCallbacks oneBoxCallbacks() {
        return {{"onComplete",
                 [this](const json& t) { events.push_back("complete:" + t.get<std::string>()); }},
                {"onHide", [this](const json&) { events.push_back("onHide"); }}};
    }
    void open(ui::PopupViewClass cls, json data, ui::PopupCallbacks cb,
              std::optional<double> dim = std::nullopt) {
        // A failed assertion here leaves open() but not the calling test, which goes on.
        ASSERT_TRUE(ui::showPopup({std::move(cls), std::move(data), std::move(cb), dim}));
        rt.advance(200);
    }
    void tap(double x, double y) {
        rt.touch(engine::TouchPhase::Began, x, y);
        rt.touch(engine::TouchPhase::Ended, x, y);
        rt.advance(200);
    }
    bool popupUp() { return rt.composer().getSceneName("overlay") == kInputPopupScene; }
    // The backdrop is the first child of the overlay's view; -1 means that no overlay is up.
    double backdropAlpha() {
        auto* s = rt.composer().overlayScene();
        return s ? s->view()->child(0)->alpha() : -1;
    }
};

}  // namespace

TEST_F(Popups, TheBackdropDimsByDefaultOrAsAsked) {
    open(ui::OneBoxPopupView::create, {{"title", "T"}, {"hint", "type here"}}, {});
    EXPECT_DOUBLE_EQ(backdropAlpha(), 0.4);
    EXPECT_EQ(events, (std::vector<std::string>{"shown"}));
    EXPECT_TRUE(back_btn_callback);
    // Closes the first popup, so that the next alpha read belongs to the second.
    rt.key("back", engine::KeyPhase::Up);
    rt.advance(200);
    open(ui::OneBoxPopupView::create, {{"title", "T"}}, {}, 0.9);
    EXPECT_DOUBLE_EQ(backdropAlpha(), 0.9);
}

TEST_F(Popups, APanelTapStaysAndABackdropTapHidesThroughTheView) {
    open(ui::OneBoxPopupView::create, {{"title", "Why?"}, {"hint", "type here"}},
         oneBoxCallbacks());
    auto* view = dynamic_cast<ui::OneBoxPopupView*>(ui::currentPopupView());
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->textBox());
    EXPECT_EQ(view->textBox()->placeholder, "type here");
    EXPECT_TRUE(view->textBox()->isShown());
    tap(200, 600);  // on the panel
    EXPECT_TRUE(popupUp());
    tap(400, 1300);  // on the backdrop
    EXPECT_FALSE(popupUp());
    // The popup's own onHide comes before the lower scene hears that the overlay is gone.
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "onHide", "hidden"}));
    EXPECT_FALSE(back_btn_callback);
    EXPECT_TRUE(engine::native::liveFields().empty());
}

TEST_F(Popups, TheBackKeyClosesWithoutOnHide) {
    open(ui::OneBoxPopupView::create, {{"title", "Why?"}}, oneBoxCallbacks());
    // The key is consumed: it closes the popup and does not also ask the app to exit.
    EXPECT_TRUE(rt.key("back", engine::KeyPhase::Up));
    rt.advance(200);
    EXPECT_FALSE(popupUp());
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "hidden"}));
    EXPECT_FALSE(rt.exitRequested());
}

TEST_F(Popups, TheTickHidesFirstAndThenReportsTheText) {
    open(ui::OneBoxPopupView::create, {{"title", "Why?"}}, oneBoxCallbacks());
    auto* view = dynamic_cast<ui::OneBoxPopupView*>(ui::currentPopupView());
    ASSERT_TRUE(view);
    // An empty text is still reported, hence the bare "complete:" entry below.
    view->tick();  // an empty box
    rt.advance(200);
    EXPECT_EQ(events, (std::vector<std::string>{"shown", "onHide", "complete:", "hidden"}));

    events.clear();
    open(ui::OneBoxPopupView::create, {{"title", "Why?"}}, oneBoxCallbacks());
    view = dynamic_cast<ui::OneBoxPopupView*>(ui::currentPopupView());
    view->textBox()->userType("Too far away");
    rt.advance(50);
    view->tick();
    // tick() has already hidden the view, so onHide must appear once and not twice.
    view->hide();  // a second hide does nothing
    rt.advance(200);
    EXPECT_EQ(events,
              (std::vector<std::string>{"shown", "onHide", "complete:Too far away", "hidden"}));
}

namespace {
struct DatePicker : Popups {
    FixedTimeZone tz{kEastern};
    std::vector<double> reported;
    // Null until openPicker() runs, and not to be used once that popup has closed.
    ui::DateTimePopupView* view = nullptr;

    // stime sets the strip's start day, its day 0, while time picks the day and hour shown first.
    // Without a limit the key is left out of the data instead of being sent as null.
    void openPicker(double stime, double time, json limit = nullptr) {
        json data = {{"title", "Pickup"}, {"stime", stime}, {"time", time}};
        if (!limit.is_null()) data["limit"] = limit;
        open(ui::DateTimePopupView::create, data,
             {{"onComplete", [this](const json& t) { reported.push_back(t.get<double>()); }}});
        view = dynamic_cast<ui::DateTimePopupView*>(ui::currentPopupView());
        ASSERT_TRUE(view);
    }
    std::string wheelLabel() const { return view->wheel()->getValues().at(0).value; }
};
}  // namespace

TEST_F(DatePicker, OpensOnTheDayAndHourOfTimeAndReportsTheHourStart) {
    const double stime = FixedTimeZone::local(2026, 5, 12, 15, 30);
    openPicker(stime, FixedTimeZone::local(2026, 5, 13, 10, 30));
    EXPECT_EQ(view->strip()->getTime(), FixedTimeZone::local(2026, 5, 13, 0));
    EXPECT_EQ(wheelLabel(), "10 - 11am");
    view->tick();
    rt.advance(200);
    ASSERT_EQ(reported.size(), 1u);
    // The minutes are dropped: 10:30 selects the row that starts at 10, and the row reports its
    // start.
    EXPECT_EQ(reported[0], FixedTimeZone::local(2026, 5, 13, 10));
    EXPECT_FALSE(popupUp());
}

TEST_F(DatePicker, TheLastRowOnTheStartDayIsMidnightPlus68400) {
    const double stime = FixedTimeZone::local(2026, 5, 12, 15, 30);
    // 19:05 falls into the row that starts at 19:00, and 19 * 3600 is 68400.
    openPicker(stime, FixedTimeZone::local(2026, 5, 12, 19, 5));
    EXPECT_EQ(wheelLabel(), "7 - 8pm");
    view->tick();
    EXPECT_EQ(reported.at(0), FixedTimeZone::local(2026, 5, 12, 0) + 68400);
}

TEST_F(DatePicker, HoursOnTheSpringChangeDayStayOnTheWallClock) {
    // Clocks jump from 2 to 3 that morning, so midnight plus 8 * 3600 seconds would be 9am.
    openPicker(FixedTimeZone::local(2026, 3, 7, 12), FixedTimeZone::local(2026, 3, 8, 8, 15));
    EXPECT_EQ(wheelLabel(), "8 - 9am");
    view->tick();
    // The day has 23 hours: 8am is 7 hours after midnight, not midnight + 25200 + 3600.
    EXPECT_EQ(reported.at(0), FixedTimeZone::local(2026, 3, 8, 8));
    EXPECT_EQ(reported.at(0) - FixedTimeZone::local(2026, 3, 8, 0), 7 * 3600);
}

TEST_F(DatePicker, LimitsReachTheStripAndABackdropTapReportsNothing) {
    const double stime = FixedTimeZone::local(2026, 5, 12, 9);
    // Only the lower bound is given, so the strip begins at -3 and its right side stays open.
    openPicker(stime, stime, {{"days", {{"from", -3}}}});
    const auto cells = view->strip()->builtCells();
    EXPECT_EQ(cells.front(), -3);
    EXPECT_GT(cells.back(), 2);  // no upper limit
    tap(400, 1300);
    EXPECT_FALSE(popupUp());
    EXPECT_TRUE(reported.empty());
}

TEST_F(DatePicker, AnHourOutsideTheWheelGetsItsOwnRowAndAnUntouchedTickKeepsIt) {
    // The regular wheel has twelve rows, 8am to 7pm. An hour outside them gets a thirteenth:
    // earlier hours go to the front as row 0, later ones to the end as row 12. Noon is regular, at
    // row 12 - 8 = 4.
    struct Case {
        int hour;
        const char* label;
        std::size_t rows, row;  // rows of the wheel, and the one preselected
    } cases[] = {
        {5, "5 - 6am", 13, 0},   {0, "Midnight - 1am", 13, 0}, {23, "11pm - Midnight", 13, 12},
        {20, "8 - 9pm", 13, 12}, {8, "8 - 9am", 12, 0},        {12, "Noon - 1pm", 12, 4},
    };
    const double stime = FixedTimeZone::local(2026, 5, 12, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        reported.clear();
        openPicker(stime, FixedTimeZone::local(2026, 5, 13, c.hour));
        EXPECT_EQ(view->wheel()->getValues().at(0).index, c.row);
        EXPECT_EQ(wheelLabel(), c.label);
        EXPECT_EQ(
            ui::DateTimePopupView::wheelHours(FixedTimeZone::local(2026, 5, 13, c.hour)).size(),
            c.rows);
        // One case is enough for a picture; its directory is created before the shot is written.
        if (c.hour == 5) {
            const std::string dir = quillora::test::shotsDir("popups");
            std::filesystem::create_directories(dir);
            EXPECT_TRUE(rt.shot(dir + "/date-picker-5am.png"));
        }
        // The wheel has not been touched, so the extra row has to carry the original hour through.
        view->tick();
        rt.advance(200);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0], FixedTimeZone::local(2026, 5, 13, c.hour));
    }
    // The twelve slots still report their own hours beside an extra row.
    reported.clear();
    openPicker(stime, FixedTimeZone::local(2026, 5, 13, 5));
    // With the 5am row at 0 the regular slots move down by one, so row 1 is 8am.
    view->wheel()->selectValue(0, 1);
    EXPECT_EQ(wheelLabel(), "8 - 9am");
    view->tick();
    rt.advance(200);
    EXPECT_EQ(reported.at(0), FixedTimeZone::local(2026, 5, 13, 8));
}
