/*
 * Builds a popup panel from JSON with a strip of days in its head and a wheel of one-hour slots
 * beneath, and reports both choices as one Unix time. The factory constructs the view and then
 * runs build, which lays out the controls; onShow later moves them to the preselected time. hours_
 * ties the wheel to the clock: its entries match the wheel's rows one for one, so onShow turns an
 * hour into a row and tick turns a row back into an hour.
 */
#include "ui/common/DateTimePopupView.h"

#include <algorithm>

#include "engine/display/Shapes.h"
#include "engine/widget/PickerWheel.h"
#include "ui/common/Palette.h"
#include "ui/common/PopupPanel.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace ui {

using nlohmann::json;

namespace {
constexpr double kHeight = 500, kHead = 200, kTitleY = 45, kStripY = 115;
// These are the hours at which slots start, so the last one, 19, is the slot that ends at 8pm.
constexpr int kFirstHour = 8, kLastHour = 19;  // the slots 8am to 8pm

// Gives no limit when a level of the nesting is missing or has the wrong type, which leaves that
// side of the strip open. A fraction is cut towards zero: 2.9 becomes 2.
std::optional<int> dayLimit(const json& data, const char* key) {
    const json* days = nullptr;
    if (auto l = data.find("limit"); l != data.end() && l->is_object())
        if (auto d = l->find("days"); d != l->end() && d->is_object()) days = &*d;
    if (!days) return std::nullopt;
    auto it = days->find(key);
    if (it == days->end() || !it->is_number()) return std::nullopt;
    return static_cast<int>(it->get<double>());
}

// A missing or non-numeric field counts as the present moment.
std::time_t timeField(const json& data, const char* key) {
    auto it = data.find(key);
    return it != data.end() && it->is_number() ? static_cast<std::time_t>(it->get<double>())
                                               : std::time(nullptr);
}
}  // namespace

std::vector<int> DateTimePopupView::wheelHours(std::time_t preselected) {
    std::vector<int> hours;
    for (int h = kFirstHour; h <= kLastHour; ++h) hours.push_back(h);
    std::tm tm{};
    localtime_r(&preselected, &tm);
    // The hours must stay ascending, so an early one goes to the front and a late one to the back;
    // at most one of the two applies. 05:00 gives 5, 8, ..., 19, while 10:00 leaves the twelve
    // standard rows.
    if (tm.tm_hour < kFirstHour) hours.insert(hours.begin(), tm.tm_hour);
    if (tm.tm_hour > kLastHour) hours.push_back(tm.tm_hour);
    return hours;
}

std::string DateTimePopupView::hourLabel(int hour) {
    auto clock = [](int h) {
        if (h % 24 == 0) return std::string("Midnight");
        if (h == 12) return std::string("Noon");
        return std::to_string(h % 12 == 0 ? 12 : h % 12);
    };
    const int end = hour + 1;
    // A slot that touches neither noon nor midnight lies in one half of the day, so a single
    // suffix serves both ends: 19 gives "7 - 8pm". Otherwise a numbered end carries its own
    // suffix: 23 has end 24 and gives "11pm - Midnight", and 0 gives "Midnight - 1am".
    const bool named = hour % 12 == 0 || end % 12 == 0;
    const std::string half = end <= 12 ? "am" : "pm";
    // "5 - 6am", but "11am - Noon" and "Noon - 1pm" where a name takes the place of a number.
    if (!named) return clock(hour) + " - " + clock(end) + half;
    const std::string from = hour % 12 == 0 ? clock(hour) : clock(hour) + (hour < 12 ? "am" : "pm");
    const std::string to = end % 12 == 0 ? clock(end) : clock(end) + half;
    return from + " - " + to;
}

std::time_t DateTimePopupView::hourStart(std::time_t dayMidnight, int hour) {
    return localDayAt(dayMidnight, hour);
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
    // Positions are relative to the panel's centre with y growing downwards: the top edge is at
    // -250 and the head ends at -250 + 200 = -50.
    const double top = -kHeight / 2;

    strip_ = DateScroller::create(width, dayLimit(data_, "from"), dayLimit(data_, "to"));
    strip_->setPosition(0, top + kStripY);
    strip_->setData(timeField(data_, "stime"));
    // Under the title and tick, which keep their touches.
    panel.group->insert(2, strip_);

    // Points up at the strip's centre cell, the selected day, with its base on the head's lower
    // edge: placed at -60, it reaches from -70 to -50.
    auto marker = engine::display::newPolygon({-15, 10, 15, 10, 0, -10});
    marker->setFillColor(palette().popupCard);
    marker->setPosition(0, top + kHead - 10);
    panel.group->insert(marker);

    engine::widget::PickerWheelOptions o;
    engine::widget::PickerColumn column;
    hours_ = wheelHours(timeField(data_, "time"));
    for (int hour : hours_) column.labels.push_back(hourLabel(hour));
    column.startIndex = 0;
    o.columns = {column};
    o.width = 500;
    o.rowHeight = 60;
    // Five rows of 60 fill the 300 units below the head, from -50 to the panel's bottom edge at
    // 250.
    o.visibleRows = 5;
    o.font = type().hourWheel;
    o.fontColor = palette().text.hourWheel;
    o.left = -250;
    o.top = top + kHead;
    wheel_ = engine::widget::newPickerWheel(o);
    panel.group->insert(wheel_);
    insert(panel.group);
}

void DateTimePopupView::onShow() {
    const std::time_t t = timeField(data_, "time");
    strip_->selectTime(t);
    std::tm tm{};
    localtime_r(&t, &tm);
    // Without a "time" the clock is read anew here and may have moved on to an hour that has no
    // row since build; the first row is chosen then.
    const auto row = std::find(hours_.begin(), hours_.end(), tm.tm_hour);
    wheel_->selectValue(0,
                        row == hours_.end() ? 0 : static_cast<std::size_t>(row - hours_.begin()));
    setVisible(true);
}

void DateTimePopupView::tick() {
    const std::time_t midnight = strip_->getTime();
    const auto values = wheel_->getValues();
    // hours_ holds at least the twelve standard rows, so size() - 1 cannot wrap below zero; an
    // index past the end is held to the last row.
    const std::size_t row = values.empty() ? 0 : std::min(values[0].index, hours_.size() - 1);
    // Closing the overlay makes the host scene drop its reference to the view, so this one keeps
    // callbacks_ and hours_ valid until the callback has run.
    auto keep = ref();
    hide();
    callPopupCallback(callbacks_, "onComplete",
                      static_cast<double>(hourStart(midnight, hours_[row])));
}

}  // namespace ui
