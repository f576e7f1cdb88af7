/*
 * Builds a hidden band from a filled rectangle and a centred label, and words the texts such a
 * band shows. After create, setText sets the text, the tap action, what a screen reader is told
 * and whether the band shows, all in one call. asOfText and waitingText only compose strings and
 * touch no band.
 */
#include "ui/common/OfflineBand.h"

#include <cstdio>

#include "core/DateText.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace ui {

std::shared_ptr<OfflineBand> OfflineBand::create(double top) {
    auto band = std::make_shared<OfflineBand>();
    band->build(top);
    return band;
}

double OfflineBand::bottomTop() {
    return screen().screenBottom - kHeight;
}

void OfflineBand::build(double top) {
    name = "offlineBand";
    const ScreenMetrics s = screen();
    back_ = engine::display::newRect(s.screenWidth, kHeight);
    back_->setAnchor(0, 0);
    back_->setPosition(s.screenLeft, top);
    back_->setFill(engine::Paint::solid(palette().offlineBand));
    insert(back_);
    label_ = engine::display::newText("", type().offlineBand);
    label_->setColor(palette().text.offlineBandText);
    label_->setPosition(s.screenLeft + s.screenWidth / 2, top + kHeight / 2);
    insert(label_);
    addTapListener([this](const engine::TapEvent&) {
        if (!onTap_) return false;
        // The action runs from a copy because it may replace onTap_ or drop the band; no member is
        // read after the call.
        auto tap = onTap_;  // may rebuild the screen
        tap();
        return true;
    });
    // Touches on the band do not reach the list under it.
    addTouchListener([this](const engine::TouchEvent&) { return onTap_ != nullptr; });
    setVisible(false);
}

void OfflineBand::setText(const std::string& text, std::function<void()> onTap) {
    text_ = text;
    onTap_ = std::move(onTap);
    label_->setText(text);
    accessName = text;
    // This reads the member, since the parameter has been moved from. A call without an action
    // clears the earlier one, so the band stops being a button.
    accessRole = onTap_ ? engine::AccessRole::Button : engine::AccessRole::Auto;
    setVisible(!text.empty());
    if (!text.empty()) toFront();
}

std::string asOfText(double savedAt, double now) {
    const std::optional<std::tm> at = localTimeOf(savedAt);
    const std::optional<std::tm> today = localTimeOf(now);
    if (!at) return "Offline";
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", at->tm_hour, at->tm_min);
    std::string when = clock;
    // The year is compared too, or the same day of another year would pass for today. When the
    // current time can't be converted, the date is shown as well.
    if (!today || today->tm_yday != at->tm_yday || today->tm_year != at->tm_year)
        when = std::string(kMonthShortNames[at->tm_mon]) + " " + std::to_string(at->tm_mday) +
               ", " + when;
    return "Offline — as of " + when;
}

std::string waitingText(std::size_t waiting, std::size_t refused, bool offline) {
    if (waiting == 0 && refused == 0) return "";
    std::string text;
    if (waiting > 0)
        text = std::to_string(waiting) + (waiting == 1 ? " change" : " changes") + " waiting";
    // The comma comes only after a first part: 3 and 1 give "3 changes waiting, 1 refused", 0 and
    // 1 give "1 refused".
    if (refused > 0) text += (text.empty() ? "" : ", ") + std::to_string(refused) + " refused";
    return offline ? "Offline — " + text : text;
}

}  // namespace ui
