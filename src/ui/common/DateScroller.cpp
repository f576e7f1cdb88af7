/*
 * Shows days side by side in a strip that is dragged and settles with one day in the centre.
 * offset_ is the strip's place: cell k stands for the day k after origin_ and is centred when
 * offset_ is -k cell widths. setData, selectTime and the end of a touch all finish in snap, which
 * rounds offset_, has showCells build the days in view and brightens the centred one. getTime
 * reads the day back from offset_.
 */
#include "ui/common/DateScroller.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace ui {

namespace {

std::tm localTm(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long daysFromCivil(int y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last: 1970-01-01 becomes month 10 of 1969 and gives 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::string format(std::time_t t, const char* fmt) {
    std::tm tm = localTm(t);
    char buf[32];
    std::strftime(buf, sizeof buf, fmt, &tm);
    return buf;
}

}  // namespace

// Compares calendar dates, not elapsed seconds: from 23:50 to 00:10 the next day is 1, and days of
// 23 or 25 hours do not matter. Negative when b falls on an earlier day.
int localDaysBetween(std::time_t a, std::time_t b) {
    const std::tm ta = localTm(a), tb = localTm(b);
    return static_cast<int>(daysFromCivil(tb.tm_year + 1900, tb.tm_mon + 1, tb.tm_mday) -
                            daysFromCivil(ta.tm_year + 1900, ta.tm_mon + 1, ta.tm_mday));
}

std::time_t localDayAt(std::time_t t, int hour) {
    std::tm tm = localTm(t);
    tm.tm_hour = hour;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    // -1 lets mktime work out whether summer time holds at the new hour, rather than keep t's
    // flag.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::shared_ptr<DateScroller> DateScroller::create(double width, std::optional<int> from,
                                                   std::optional<int> to) {
    auto s = std::make_shared<DateScroller>(width, from, to);
    DateScroller* self = s.get();
    auto catcher = engine::display::newRect(width, kHeight);
    catcher->setAlpha(0.01);
    catcher->name = "dateStripTouches";
    s->insert(catcher);
    s->strip_ = engine::Group::create();
    s->insert(s->strip_);
    s->addTouchListener([self](const engine::TouchEvent& e) { return self->onTouch(e); });
    s->accessRole = engine::AccessRole::None;  // dragged only: its labels read as texts
    // Called here, not in the constructor: it needs strip_, and snap's weak_from_this is empty
    // until the shared pointer exists.
    s->setData(std::time(nullptr));
    return s;
}

DateScroller::DateScroller(double width, std::optional<int> from, std::optional<int> to)
    : Container(width, kHeight), width_(width), from_(from), to_(to) {
    name = "DateScroller";
}

DateScroller::~DateScroller() {
    if (snapTween_) engine::transition::cancel(snapTween_);
}

engine::GroupRef DateScroller::makeCell(int k) const {
    // origin_ is at 5:00, so a clock change of an hour in between lands at 4:00 or 6:00, still on
    // the right day.
    const std::time_t t = origin_ + static_cast<std::time_t>(86400) * k;
    auto g = engine::Group::create();
    auto day = engine::display::newText(format(t, "%a"), type().dateStripDay);
    day->setColor(palette().text.dateStrip);
    day->setPosition(0, -20);
    auto num = engine::display::newText(format(t, "%d"), type().dateStripNumber);
    num->setColor(palette().text.dateStrip);
    num->setPosition(0, 20);
    g->insert(day);
    g->insert(num);
    g->setX(kCellWidth * k);
    g->setAlpha(palette().otherDaysOpacity);
    return g;
}

void DateScroller::showCells() {
    // The visible span in strip coordinates, whose 0 is the scroller's middle when offset_ is 0.
    // With a width of 800 and cells of, say, 100, k then runs from -4 to 5.
    const double left = -offset_ - width_ / 2, right = -offset_ + width_ / 2;
    const int first = static_cast<int>(std::floor(left / kCellWidth));
    const int last = static_cast<int>(std::floor(right / kCellWidth)) + 1;
    for (int k = first; k <= last; ++k) {
        auto it = cells_.find(k);
        if (it != cells_.end()) {
            it->second->setAlpha(palette().otherDaysOpacity);
            continue;
        }
        if ((from_ && k < *from_) || (to_ && k > *to_)) continue;
        auto c = makeCell(k);
        strip_->insert(c);
        cells_[k] = c;
    }
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (it->first < first || it->first > last) {
            it->second->removeSelf();
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
}

int DateScroller::centreCell() const {
    return static_cast<int>(std::lround(-offset_ / kCellWidth));
}

void DateScroller::snap() {
    // Halfway goes to the larger offset, the earlier day.
    const double target = std::floor(offset_ / kCellWidth + 0.5) * kCellWidth;
    if (snapTween_) engine::transition::cancel(snapTween_);
    snapTween_ = 0;
    // Set before the strip gets there, so getTime answers with the new day during the slide and
    // showCells builds the cells it will need.
    offset_ = target;
    showCells();
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    auto done = [weak] {
        auto self = std::static_pointer_cast<DateScroller>(weak.lock());
        if (!self) return;
        self->snapTween_ = 0;
        // There is no cell when the centre lies outside from_ and to_.
        auto it = self->cells_.find(self->centreCell());
        if (it != self->cells_.end()) it->second->setAlpha(1);
    };
    if (!engine::hasLoop()) {
        strip_->setX(target);
        done();
        return;
    }
    engine::transition::Params p;
    p.time = 100;
    p.x = target;
    p.onComplete = done;
    snapTween_ = engine::transition::to(strip_, p);
}

bool DateScroller::onTouch(const engine::TouchEvent& e) {
    auto& touches = engine::Runtime::current().touches();
    if (e.phase == engine::TouchPhase::Began ||
        (e.phase == engine::TouchPhase::Moved && !dragStart_)) {
        if (snapTween_) {  // caught while snapping: drag from where it is
            engine::transition::cancel(snapTween_);
            snapTween_ = 0;
            // offset_ already holds the snap's target, so take the strip's real place or it would
            // jump.
            offset_ = strip_->x();
        }
        dragStart_ = std::make_pair(e.x, offset_);
        touches.setFocus(this, e.id);
        if (e.phase == engine::TouchPhase::Began) return true;
    }
    if (e.phase == engine::TouchPhase::Moved) {
        const double candidate = dragStart_->second + (e.x - dragStart_->first);
        const double centre = -candidate;
        const bool earlier = candidate > offset_, later = candidate < offset_;
        // Stops 0.4 of a cell past the first day, less than the half that would make snap round to
        // a day out of range; moving back is still allowed.
        if (from_ && centre <= kCellWidth * (*from_ - 0.4) && earlier) return true;
        if (to_ && centre >= kCellWidth * (*to_ + 0.4) && later) return true;
        offset_ = candidate;
        strip_->setX(offset_);
        showCells();
        return true;
    }
    snap();
    touches.setFocus(nullptr, e.id);
    dragStart_.reset();
    return true;
}

void DateScroller::setData(std::time_t start) {
    origin_ = localDayAt(start, 5);
    for (auto& [k, c] : cells_) c->removeSelf();
    cells_.clear();
    offset_ = 0;
    strip_->setX(0);
    showCells();
    snap();
}

void DateScroller::selectTime(std::time_t t) {
    // Later days lie to the right, so the strip moves left to centre them: hence the minus.
    offset_ = -kCellWidth * localDaysBetween(origin_, t);
    strip_->setX(offset_);
    showCells();
    snap();
}

std::time_t DateScroller::getTime() const {
    return localDayAt(origin_ + static_cast<std::time_t>(86400) * centreCell(), 0);
}

std::vector<int> DateScroller::builtCells() const {
    std::vector<int> out;
    for (const auto& [k, c] : cells_) out.push_back(k);
    return out;
}

const engine::GroupRef& DateScroller::cell(int k) const {
    static const engine::GroupRef none;
    auto it = cells_.find(k);
    return it == cells_.end() ? none : it->second;
}

}  // namespace ui
