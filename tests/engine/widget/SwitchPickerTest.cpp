/*
 * Drives an on/off switch and a picker wheel with synthetic touches on a headless runtime,
 * checking both the state they hold and the callbacks they fire. The tests advance the runtime's
 * time themselves, so a gesture's speed and rest are part of each scenario. The picker tests share
 * a fixture that builds a fresh two-column wheel and records the column of every reported choice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/UsageError.h"
#include "engine/headless/HeadlessRuntime.h"
#include "engine/widget/PickerWheel.h"
#include "engine/widget/Switch.h"

using namespace engine;
using namespace engine::widget;

TEST(OnOffSwitch, PressFlipsTheStateAndReportsIt) {
    HeadlessRuntime rt;
    std::vector<bool> reported;
    SwitchOptions o;
    o.x = 400;
    o.y = 300;
    o.onPress = [&](const SwitchEvent& e) { reported.push_back(e.isOn); };
    auto s = newSwitch(o);
    rt.stage()->insert(s);
    EXPECT_FALSE(s->isOn());
    EXPECT_EQ(s->id, "onOffSwitch");

    rt.touch(TouchPhase::Began, 400, 300, 1);
    rt.touch(TouchPhase::Ended, 400, 300, 1);
    EXPECT_TRUE(s->isOn());
    rt.touch(TouchPhase::Began, 410, 300, 2);
    rt.touch(TouchPhase::Ended, 700, 700, 2);  // lifted elsewhere: no press
    EXPECT_TRUE(s->isOn());
    // Touch 3 turns the switch off again, so the reports hold one true and one false; the
    // abandoned touch 2 added nothing.
    rt.touch(TouchPhase::Began, 380, 300, 3);
    rt.touch(TouchPhase::Ended, 380, 300, 3);
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));

    s->setState(true);  // the app's own change says nothing
    EXPECT_TRUE(s->isOn());
    EXPECT_EQ(reported.size(), 2u);

    SwitchOptions bad;
    bad.style = "radio";
    EXPECT_THROW(newSwitch(bad), UsageError);
}

namespace {
class PickerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PickerWheelOptions o;
        o.left = 100;
        o.top = 200;
        o.width = 600;
        o.rowHeight = 40;  // five rows: the band is y 280..320 on screen
        PickerColumn hours, halves;
        for (int h = 0; h < 24; ++h) hours.labels.push_back(std::to_string(h));
        hours.startIndex = 9;
        halves.labels = {"00", "30"};
        o.columns = {hours, halves};
        o.onValueSelected = [this](const PickerEvent& e) { selected.push_back(e.column); };
        picker = newPickerWheel(o);
        rt.stage()->insert(picker);
    }
    // Ten moves, one frame apart, end exactly on y1. The 500 ms after the lift give the column
    // time to settle on a row before the values are read.
    void drag(double x, double y0, double y1) {
        rt.touch(TouchPhase::Began, x, y0, 1);
        for (int i = 1; i <= 10; ++i) {
            rt.advance(EventLoop::kFrameIntervalMs);
            rt.touch(TouchPhase::Moved, x, y0 + (y1 - y0) * i / 10, 1);
        }
        rt.advance(300);  // rests before lifting: no flick
        rt.touch(TouchPhase::Ended, x, y1, 1);
        rt.advance(500);
    }
    HeadlessRuntime rt;
    std::shared_ptr<PickerWheel> picker;
    std::vector<std::size_t> selected;
};
}  // namespace

TEST_F(PickerTest, ReportsTheStartRowsThenWhatTheFingerChose) {
    EXPECT_EQ(picker->getValues(), (std::vector<PickerValue>{{9, "9"}, {0, "00"}}));
    // 118 px over 40 px rows is 2.95 rows, so from row 9 the column settles on the nearest, row
    // 12.
    drag(250, 300, 182);  // the hours column up by about three rows
    EXPECT_EQ(picker->getValues()[0], (PickerValue{12, "12"}));
    drag(550, 300, 100);  // past the end of the halves column
    EXPECT_EQ(picker->getValues()[1], (PickerValue{1, "30"}));
    // 750 px down is 18.75 rows, more than the 12 above the current one, so the column stops at
    // row 0.
    drag(250, 250, 1000);  // all the way back
    EXPECT_EQ(picker->getValues()[0], (PickerValue{0, "0"}));
    EXPECT_EQ(selected, (std::vector<std::size_t>{0, 1, 0}));
}

TEST_F(PickerTest, ATapTurnsTheTappedLabelIntoTheBand) {
    rt.touch(TouchPhase::Began, 250, 350, 1);  // one row below the band
    rt.touch(TouchPhase::Ended, 250, 350, 1);
    rt.advance(500);
    EXPECT_EQ(picker->getValues()[0], (PickerValue{10, "10"}));
    // An index past the end is clamped to the last row: 99 becomes 23, readable without advancing
    // time.
    picker->selectValue(0, 99);
    EXPECT_EQ(picker->getValues()[0], (PickerValue{23, "23"}));
}
