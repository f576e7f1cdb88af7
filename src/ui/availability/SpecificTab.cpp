/*
 * Joins a month strip, a day strip and an hourly grid into one date picker over the controller's
 * times. A settled month refills the days and then acts like a settled day, which rewrites the
 * date text and reloads the grid. The grid holds no times of its own: each slot is turned into a
 * moment by momentOf(), looked up in the controller when shown and added or removed there when
 * toggled. The year is not stored but follows from the turns of the month strip.
 */
#include "ui/availability/SpecificTab.h"

#include <ctime>

#include "core/DateText.h"
#include "core/Globals.h"
#include "core/Utils.h"
#include "models/UserModel.h"
#include "ui/common/CElements.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace {
constexpr double kMonthSpacing = 400.0 / 3, kDaySpacing = 100;
constexpr double kDateTextY = 60, kGridTop = 130;
}  // namespace

std::shared_ptr<SpecificTab> SpecificTab::create(TimeController& controller, double top) {
    auto tab = std::make_shared<SpecificTab>(controller);
    tab->build(top);
    return tab;
}

SpecificTab::SpecificTab(TimeController& controller) : controller_(controller) {
    name = "SpecificTab";
}

void SpecificTab::build(double top) {
    const ui::ScreenMetrics s = ui::screen();
    if (auto today = localTimeOf(wallClockNow())) {
        todayYear_ = today->tm_year + 1900;
        todayMonth_ = today->tm_mon + 1;
        todayDay_ = today->tm_mday;
    }

    monthStrip_ = HorizontalScroller::create(kMonthSpacing, s.screenWidth);
    monthStrip_->setPosition(s.screenLeft, top);
    monthStrip_->setData(std::vector<std::string>(kMonthShortNames, kMonthShortNames + 12));
    monthStrip_->setIndex(todayMonth_);
    insert(monthStrip_);

    dayStrip_ = HorizontalScroller::create(kDaySpacing, s.screenWidth);
    dayStrip_->setPosition(s.screenLeft, top + HorizontalScroller::kHeight);
    insert(dayStrip_);

    const double scrollTop = top + 2 * HorizontalScroller::kHeight;
    scroll_ =
        ui::CElements::getDefaultScrollView(s.screenLeft, scrollTop, s.screenBottom - scrollTop);
    scroll_->setScrollHeight(kScrollHeight);
    scroll_->id = "availabilityScroll";
    insert(scroll_);

    dateLabel_ = engine::display::newText("", ui::type().availabilityDate);
    dateLabel_->setColor(ui::palette().text.availabilityDate);
    dateLabel_->setPosition(s.screenWidth / 2, kDateTextY);
    scroll_->insert(dateLabel_);

    grid_ = std::make_unique<TimeGrid>(
        scroll_, [this](int hour, bool on) { toggled(hour, on); }, 6, kGridTop);

    // Both strips must exist by now, since the number of days depends on the month and year
    // centred in the month strip.
    fillDays();
    monthStrip_->setOnSelectCallback([this](int, const std::string&) { onMonth(); });
    dayStrip_->setOnSelectCallback([this](int, const std::string&) { onDay(); });
    // Filling the strips calls no select callback, so the first date text and grid are made by
    // hand, after the label and the grid have been created.
    onDay();
}

// If today is in 2025, dragging on from December to the next January enters turn 1 and gives 2026;
// dragging back past January enters turn -1 and gives 2024.
int SpecificTab::year() const {
    return todayYear_ + monthStrip_->getCycleIndex();
}

std::string SpecificTab::dateText(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    // Noon keeps a clock change from moving the result to a neighbouring day, and -1 leaves it to
    // mktime to find out whether summer time applies.
    t.tm_hour = 12;
    t.tm_isdst = -1;
    // mktime fills in the weekday and also carries over days the month lacks, so April 31 would
    // read as May 1.
    std::mktime(&t);
    return std::string(kWeekdayNames[t.tm_wday]) + ", " + kMonthNames[t.tm_mon] + " " +
           std::to_string(t.tm_mday) + ", " + std::to_string(t.tm_year + 1900);
}

std::int64_t SpecificTab::momentOf(int hour) const {
    return TimeController::encodeTime(year(), month(), day(), hour);
}

// setData() goes back to day 1, and just the current month of the current year then moves on to
// today. If today is March 15, choosing April shows April 1, and returning to March shows the 15th
// again.
void SpecificTab::fillDays() {
    const int y = year(), m = month();
    std::vector<std::string> days;
    for (int d = 1; d <= getDaysNumber(y, m); ++d) days.push_back(std::to_string(d));
    dayStrip_->setData(std::move(days));
    if (y == todayYear_ && m == todayMonth_) dayStrip_->setIndex(todayDay_);
}

void SpecificTab::onMonth() {
    // The day first, so that the text and the grid never show a day the month lacks.
    fillDays();
    onDay();
}

void SpecificTab::onDay() {
    dateLabel_->setText(dateText(year(), month(), day()));
    refreshGrid();
}

void SpecificTab::refreshGrid() {
    std::vector<Slot> slots = slotTable();
    // Asking the controller for each slot lets toggles not yet saved show again when the provider
    // comes back to a day.
    for (Slot& slot : slots) slot.on = controller_.timeExist(momentOf(slot.hour));
    grid_->setData(slots);
}

void SpecificTab::toggled(int hour, bool on) {
    const std::int64_t moment = momentOf(hour);
    if (on)
        controller_.addTime(moment);
    else
        controller_.removeTime(moment);
}

// Does nothing without a user; a user without an id is passed on as a JSON null. The date chosen
// on the strips is left as it was, and the grid is redrawn for it.
void SpecificTab::update() {
    if (!globalUserModel) return;
    const auto id = globalUserModel->id();
    const nlohmann::json user = id ? nlohmann::json(*id) : nlohmann::json();
    // What the phone last knew shows at once; the fresh answer replaces it.
    if (controller_.showKeptTimes(user)) refreshGrid();
    controller_.loadTimes(user, [this] { refreshGrid(); });
}
