#pragma once

// A horizontal strip of day cells (weekday and day of month) that the finger drags and that
// snaps to whole days. Cell k stands for the start day + k days; the centre cell is the
// selected day. Optional limits (inclusive day offsets) bound where cells exist and how far the
// strip can be pulled.

#include <ctime>
#include <map>
#include <memory>
#include <optional>

#include "engine/display/DisplayObject.h"
#include "engine/transition/Transition.h"

namespace ui {

class DateScroller : public engine::Container {
  public:
    static std::shared_ptr<DateScroller> create(double width, std::optional<int> from = {},
                                                std::optional<int> to = {});
    DateScroller(double width, std::optional<int> from, std::optional<int> to);
    ~DateScroller() override;

    // The origin becomes 05:00 local time of the start time's day, shown at the centre.
    void setData(std::time_t start);
    // Centres the strip on the time's day.
    void selectTime(std::time_t t);
    // Local midnight of the day at the centre.
    std::time_t getTime() const;

    double offset() const { return offset_; }
    // Day offsets of the cells built now, in order.
    std::vector<int> builtCells() const;
    const engine::GroupRef& cell(int k) const;

    static constexpr double kCellWidth = 100, kHeight = 300;

  private:
    void showCells();
    void snap();
    bool onTouch(const engine::TouchEvent& e);
    engine::GroupRef makeCell(int k) const;
    int centreCell() const;

    double width_;
    std::optional<int> from_, to_;
    std::time_t origin_ = 0;
    double offset_ = 0;
    engine::GroupRef strip_;
    std::map<int, engine::GroupRef> cells_;
    std::optional<std::pair<double, double>> dragStart_;  // finger x, offset
    engine::transition::Handle snapTween_ = 0;
};

// Calendar days from a's local day to b's local day.
int localDaysBetween(std::time_t a, std::time_t b);
// a time on the same local day at hour:00.
std::time_t localDayAt(std::time_t t, int hour);

}  // namespace ui
