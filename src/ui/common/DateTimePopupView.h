#pragma once

// A picker of a day (the day strip across the head) and a one-hour slot from 8am to 8pm (the
// hour wheel). The tick reports the start of the chosen hour on the chosen day.
//
// A preselected time outside those hours (a window the server holds at 5am or 11pm) gets its
// own row in the wheel, in its place among the others, so the picker opens on it and a tick
// without a change reports that hour, not another one:
//   time 05:00 -> "5 - 6am", "8 - 9am", ..., "7 - 8pm", preselected "5 - 6am"
//   time 23:00 -> "8 - 9am", ..., "7 - 8pm", "11pm - Midnight"

#include <ctime>

#include "ui/common/DateScroller.h"
#include "ui/common/PopupView.h"

namespace engine::widget {
class PickerWheel;
}

namespace ui {

class DateTimePopupView : public PopupView {
  public:
    // data: "title", "stime" (day 0), "time" (preselected), "limit": {"days": {"from", "to"}}.
    // callbacks: "onComplete" (Unix time).
    static std::shared_ptr<PopupView> create(const nlohmann::json& data,
                                             const PopupActions& actions,
                                             const PopupCallbacks& callbacks);
    DateTimePopupView(const nlohmann::json& data, PopupActions actions, PopupCallbacks callbacks);

    void tick();
    // The hours of the wheel's rows for a preselected time: 8 to 19, and the time's own hour
    // in its place when it lies outside them.
    static std::vector<int> wheelHours(std::time_t preselected);
    // A row's label: "8 - 9am", "11am - Noon", "Noon - 1pm", "11pm - Midnight".
    static std::string hourLabel(int hour);
    // Local hour:00 on the day of dayMidnight. On ordinary days this is midnight + hour x 3600;
    // across a clock change it stays on the wall-clock hour.
    static std::time_t hourStart(std::time_t dayMidnight, int hour);

    const std::shared_ptr<DateScroller>& strip() const { return strip_; }
    const std::shared_ptr<engine::widget::PickerWheel>& wheel() const { return wheel_; }

  protected:
    void onShow() override;

  private:
    void build();
    nlohmann::json data_;
    std::vector<int> hours_;  // of the wheel's rows
    std::shared_ptr<DateScroller> strip_;
    std::shared_ptr<engine::widget::PickerWheel> wheel_;
};

}  // namespace ui
