/*
 * Lets the user pick a day and a one-hour slot and reports the slot's start as a timestamp. build
 * creates the day strip and the hour wheel and must run before onShow, which moves both to the
 * requested time. tick reads them back, hides the popup and passes the combined time to
 * onComplete. Rows count from 1 while wheel indexes count from 0, so the two are converted at each
 * crossing.
 */
#include "ui/common/DateTimePopupView.h"

#include <algorithm>

#include "engine/display/Shapes.h"
#include "engine/widget/PickerWheel.h"
#include "ui/common/PopupPanel.h"
#include "ui/common/Screen.h"

namespace ui {

using nlohmann::json;

namespace {
constexpr double kHeight = 500, kHead = 200, kTitleY = 45, kStripY = 115;

// A missing or non-numeric limit leaves that side of the strip unbounded; a fraction is cut toward
// zero.
std::optional<int> dayLimit(const json& data, const char* key) {
    const json* days = nullptr;
    if (auto l = data.find("limit"); l != data.end() && l->is_object())
        if (auto d = l->find("days"); d != l->end() && d->is_object()) days = &*d;
    if (!days) return std::nullopt;
    auto it = days->find(key);
    if (it == days->end() || !it->is_number()) return std::nullopt;
    return static_cast<int>(it->get<double>());
}

// Reads seconds since the epoch, falling back to the current time when the field is absent or not
// a number.
std::time_t timeField(const json& data, const char* key) {
    auto it = data.find(key);
    return it != data.end() && it->is_number() ? static_cast<std::time_t>(it->get<double>())
                                               : std::time(nullptr);
}
}  // namespace

const std::vector<std::string>& DateTimePopupView::hourLabels() {
    static const std::vector<std::string> labels = {
        "8 - 9am", "9 - 10am", "10 - 11am", "11am - Noon", "Noon - 1pm", "1 - 2pm",
        "2 - 3pm", "3 - 4pm",  "4 - 5pm",   "5 - 6pm",     "6 - 7pm",    "7 - 8pm"};
    return labels;
}

std::time_t DateTimePopupView::slotTime(std::time_t dayMidnight, int row) {
    // Row 1 is 08:00 and row 12 is 19:00, so the order of hourLabels must stay in step with this
    // sum.
    return localDayAt(dayMidnight, 7 + row);
}

int DateTimePopupView::rowForTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    // 14:30 gives row 7, "2 - 3pm". Hours before 8 go to the first row and hours after 19 to the
    // last.
    return std::clamp(tm.tm_hour - 7, 1, 12);
}

std::shared_ptr<PopupView> DateTimePopupView::create(const json& data, const PopupActions& actions,
                                                     const PopupCallbacks& callbacks) {
    auto v = std::make_shared<DateTimePopupView>(data, actions, callbacks);
    v->build();
    return v;
}

DateTimePopupView::DateTimePopupView(const json& data, PopupActions actions,
                                     PopupCallbacks callbacks)
    : PopupView(std::move(actions), std::move(callbacks)), data_(data) {
    name = "DateTimePopupView";
}

void DateTimePopupView::build() {
    const ScreenMetrics s = screen();
    const double width = s.screenWidth - 130;
    auto* self = this;
    PopupPanel panel = buildPopupPanel(width, kHeight, kHead, data_.value("title", ""), false,
                                       kTitleY, [self] { self->tick(); });
    panel.group->setPosition(s.centerX, s.screenTop + s.screenHeight / 3);
    const double top = -kHeight / 2;

    strip_ = DateScroller::create(width, dayLimit(data_, "from"), dayLimit(data_, "to"));
    strip_->setPosition(0, top + kStripY);
    // Day limits count from this start day, not from the time selected in onShow.
    strip_->setData(timeField(data_, "stime"));
    // Under the title and tick, which keep their touches.
    panel.group->insert(2, strip_);

    auto marker = engine::display::newPolygon({-15, 10, 15, 10, 0, -10});
    marker->setFillColor(1, 1, 1);
    // The triangle points up at the centre day, with its base on the wheel's top edge at -50.
    marker->setPosition(0, top + kHead - 10);
    panel.group->insert(marker);

    engine::widget::PickerWheelOptions o;
    engine::widget::PickerColumn column;
    column.labels = hourLabels();
    column.startIndex = 0;
    o.columns = {column};
    o.width = 500;
    o.rowHeight = 60;
    // Five rows of 60 fill the 300 units left below the head.
    o.visibleRows = 5;
    o.font = {"system", 40};
    o.fontColor = {0.4, 0.4, 0.4, 1};
    o.left = -250;
    o.top = top + kHead;
    wheel_ = engine::widget::newPickerWheel(o);
    panel.group->insert(wheel_);
    insert(panel.group);
}

void DateTimePopupView::onShow() {
    const std::time_t t = timeField(data_, "time");
    strip_->selectTime(t);
    wheel_->selectValue(0, static_cast<std::size_t>(rowForTime(t) - 1));
    setVisible(true);
}

void DateTimePopupView::tick() {
    const std::time_t midnight = strip_->getTime();
    const auto values = wheel_->getValues();
    const int row = values.empty() ? 1 : static_cast<int>(values[0].index) + 1;
    // callbacks_ is still read after hide, so this reference keeps the popup alive if hiding drops
    // its last other owner.
    auto keep = ref();
    hide();
    callPopupCallback(callbacks_, "onComplete", static_cast<double>(slotTime(midnight, row)));
}

}  // namespace ui
