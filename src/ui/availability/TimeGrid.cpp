/*
 * Lays out slot toggles in columns inside a scroll view and ties each to its hour. New data
 * rebuilds the buttons when the list of hours differs and otherwise just sets their states
 * silently, so changing the date need not recreate them. A user's toggle travels back through the
 * hour its button captured.
 */
#include "ui/availability/TimeGrid.h"

#include "ui/common/Screen.h"

// Hours use the 24-hour clock and name the slot's start: "1-2 PM" is 13.
std::vector<Slot> slotTable() {
    return {{"8-9 AM", 8},     {"9-10 AM", 9}, {"10-11 AM", 10}, {"11 AM-Noon", 11},
            {"Noon-1 PM", 12}, {"1-2 PM", 13}, {"2-3 PM", 14},   {"3-4 PM", 15},
            {"4-5 PM", 16},    {"5-6 PM", 17}, {"6-7 PM", 18},   {"7-8 PM", 19}};
}

namespace {
constexpr double kGap = 24;
}

TimeGrid::TimeGrid(const std::shared_ptr<engine::widget::ScrollView>& scrollView,
                   ToggleAction action, int rowsPerColumn, double top)
    : scrollView_(scrollView),
      action_(std::move(action)),
      rows_(rowsPerColumn > 0 ? rowsPerColumn : 6),
      top_(top) {}

void TimeGrid::build(const std::vector<Slot>& slots) {
    auto scroll = scrollView_.lock();
    if (!scroll) return;
    for (auto& b : buttons_) b->removeSelf();
    buttons_.clear();
    hours_.clear();
    // Two columns leave three gaps: a width of 750 gives (750 - 72) / 2 = 339.
    const double width = (ui::screen().screenWidth - 3 * kGap) / 2;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Fills downwards first: with 6 rows, index 7 lands in column 1, row 1.
        const int column = static_cast<int>(i) / rows_;
        const int row = static_cast<int>(i) % rows_;
        const int hour = slots[i].hour;
        auto button = GridButton::create(
            scroll, slots[i].title,
            [this, hour](bool on) {
                if (action_) action_(hour, on);
            },
            width, GridButton::kHeight);
        const double x = kGap + width / 2 + column * (width + kGap);
        const double y = top_ + GridButton::kHeight / 2 + row * (GridButton::kHeight + kGap);
        button->setPosition(x, y);
        scroll->insert(button);
        buttons_.push_back(button);
        hours_.push_back(hour);
        bottom_ = std::max(bottom_, y + GridButton::kHeight / 2);
    }
}

void TimeGrid::setData(const std::vector<Slot>& slots) {
    bool same = slots.size() == hours_.size();
    for (std::size_t i = 0; same && i < slots.size(); ++i) same = slots[i].hour == hours_[i];
    if (!same) build(slots);
    // Also bounded by the buttons, since build makes none once the scroll view is gone.
    for (std::size_t i = 0; i < slots.size() && i < buttons_.size(); ++i)
        buttons_[i]->set(slots[i].on, true);
}
