#pragma once

// The availability panel: the month strip, the day strip and, in a scroll view, the chosen
// date written out and the slot grid of that date. The year follows the month strip's turns:
// dragging past "Dec" reaches January of the next year.

#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Text.h"
#include "engine/widget/ScrollView.h"
#include "ui/availability/HorizontalScroller.h"
#include "ui/availability/TimeController.h"
#include "ui/availability/TimeGrid.h"

class SpecificTab : public engine::Group {
  public:
    // top: where the panel begins on screen. Today is the wall clock's date now.
    static std::shared_ptr<SpecificTab> create(TimeController& controller, double top);
    explicit SpecificTab(TimeController& controller);

    // Reloads the server times and then redraws the grid for the date still chosen.
    void update();
    // Sets every slot of the chosen date from the controller and redraws the grid.
    void refreshGrid();

    int year() const;
    int month() const { return monthStrip_->getValue().index; }
    int day() const { return dayStrip_->getValue().index; }
    // "Wednesday, March 12, 2025"
    static std::string dateText(int year, int month, int day);
    // The moment of a slot hour on the chosen date.
    std::int64_t momentOf(int hour) const;

    HorizontalScroller& monthStrip() const { return *monthStrip_; }
    HorizontalScroller& dayStrip() const { return *dayStrip_; }
    TimeGrid& grid() const { return *grid_; }
    engine::Text& dateLabel() const { return *dateLabel_; }
    const std::shared_ptr<engine::widget::ScrollView>& scrollView() const { return scroll_; }

    static constexpr double kScrollHeight = 1150;

  private:
    void build(double top);
    void onMonth();
    void onDay();
    void fillDays();
    void toggled(int hour, bool on);

    TimeController& controller_;
    int todayYear_ = 1970, todayMonth_ = 1, todayDay_ = 1;
    std::shared_ptr<HorizontalScroller> monthStrip_, dayStrip_;
    std::shared_ptr<engine::widget::ScrollView> scroll_;
    std::shared_ptr<engine::Text> dateLabel_;
    std::unique_ptr<TimeGrid> grid_;
};
