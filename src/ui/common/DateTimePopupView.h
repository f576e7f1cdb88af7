#pragma once

// A picker of a day (the day strip across the head) and a one-hour slot from 8am to 8pm (the
// hour wheel). The tick reports the start of the chosen hour on the chosen day.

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
    // Local (7 + row):00 on the day of dayMidnight, row 1 to 12. On ordinary days this is
    // midnight + 25200 + row x 3600; across a clock change it stays on the wall-clock hour.
    static std::time_t slotTime(std::time_t dayMidnight, int row);
    // The wheel row (1 to 12) of a time's local hour, kept inside the wheel.
    static int rowForTime(std::time_t t);

    const std::shared_ptr<DateScroller>& strip() const { return strip_; }
    const std::shared_ptr<engine::widget::PickerWheel>& wheel() const { return wheel_; }

    static const std::vector<std::string>& hourLabels();

  protected:
    void onShow() override;

  private:
    void build();
    nlohmann::json data_;
    std::shared_ptr<DateScroller> strip_;
    std::shared_ptr<engine::widget::PickerWheel> wheel_;
};

}  // namespace ui
