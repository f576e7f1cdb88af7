#pragma once

// The twelve slots of one date as toggles in two columns inside the panel's scroll view:
// slots 1 to 6 down the left column, 7 to 12 down the right.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/widget/ScrollView.h"
#include "ui/availability/GridButton.h"

struct Slot {
    std::string title;
    int hour = 0;
    bool on = false;
};

// The slot table in display order, all off: "8-9 AM" (8) to "7-8 PM" (19).
std::vector<Slot> slotTable();

class TimeGrid {
  public:
    using ToggleAction = std::function<void(int hour, bool on)>;

    // top: where the grid begins in the scroll view's content.
    TimeGrid(const std::shared_ptr<engine::widget::ScrollView>& scrollView, ToggleAction action,
             int rowsPerColumn, double top);

    // Redraws every button from the slots without calling the toggle action.
    void setData(const std::vector<Slot>& slots);
    const std::vector<std::shared_ptr<GridButton>>& buttons() const { return buttons_; }
    // The bottom of the last row in the content.
    double bottom() const { return bottom_; }

  private:
    void build(const std::vector<Slot>& slots);

    std::weak_ptr<engine::widget::ScrollView> scrollView_;
    ToggleAction action_;
    int rows_;
    double top_, bottom_ = 0;
    std::vector<std::shared_ptr<GridButton>> buttons_;
    std::vector<int> hours_;
};
