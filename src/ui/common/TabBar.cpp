/*
 * Lays out a touchable band, its labels and a sliding underline, and turns touches into tab
 * changes. create constructs the bar and then runs build, which makes the children that setTab and
 * setLabels work on. A touch goes from onTouch through tabAt to setTab, which callers may also use
 * directly. Drawing and hit testing share one left edge and column width, so they agree.
 */
#include "ui/common/TabBar.h"

#include "ui/common/Paints.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace ui {

namespace {
constexpr double kSideMargin = 65;  // half of the 130 points the columns leave out
constexpr double kUnderlineHeight = 4;
}  // namespace

std::shared_ptr<TabBar> TabBar::create(std::vector<std::string> labels, int columns,
                                       std::vector<Action> actions) {
    auto bar = std::make_shared<TabBar>(std::move(labels), columns, std::move(actions));
    bar->build();
    return bar;
}

// The column count is kept at 1 or more because build divides by it; labels beyond the columns are
// dropped.
TabBar::TabBar(std::vector<std::string> labels, int columns, std::vector<Action> actions)
    : labels_(std::move(labels)), columns_(std::max(1, columns)), actions_(std::move(actions)) {
    name = "TabBar";
    if (static_cast<int>(labels_.size()) > columns_) labels_.resize(static_cast<size_t>(columns_));
}

void TabBar::build() {
    const ScreenMetrics s = screen();
    left_ = s.screenLeft + kSideMargin;
    column_ = (s.screenWidth - 2 * kSideMargin) / columns_;

    auto band = engine::display::newRect(s.screenWidth, kHeight);
    band->setAnchor(0, 0);
    band->setPosition(s.screenLeft, 0);
    band->setFill(brandFill());
    band->addTouchListener([this](const engine::TouchEvent& e) { return onTouch(e); });
    // The band takes the touches; a screen reader sees a button per tab, its label.
    band->accessRole = engine::AccessRole::None;
    insert(band);

    for (int i = 1; i <= labelCount(); ++i) {
        auto label = engine::display::newText(labels_[static_cast<size_t>(i - 1)], type().tabLabel);
        label->accessRole = engine::AccessRole::Button;
        label->setColor(palette().text.tabLabel);
        label->setPosition(columnCentre(i), kHeight / 2);
        insert(label);
        texts_.push_back(label);
    }
    underline_ = engine::display::newRect(column_ * 0.8, kUnderlineHeight);
    underline_->setFillColor(palette().tabUnderline);
    underline_->setPosition(columnCentre(tab_), kHeight - kUnderlineHeight / 2 - 6);
    insert(underline_);
}

void TabBar::setLabels(const std::vector<std::string>& labels) {
    for (std::size_t i = 0; i < texts_.size() && i < labels.size(); ++i) {
        labels_[i] = labels[i];
        texts_[i]->setText(labels[i]);
    }
}

double TabBar::columnCentre(int number) const {
    // Tabs count from 1: with left_ at 65 and columns of 255 points, tab 2 is centred at 65 + 255
    // * 1.5 = 447.5.
    return left_ + column_ * (number - 0.5);
}

int TabBar::tabAt(double x) const {
    // The cast below cuts towards zero, so without this test a point just left of the first column
    // would count as tab 1.
    if (column_ <= 0 || x < left_) return 0;
    const int number = static_cast<int>((x - left_) / column_) + 1;
    if (number > labelCount()) return 0;
    return number;
}

bool TabBar::onTouch(const engine::TouchEvent& e) {
    if (e.phase != engine::TouchPhase::Began) return true;
    const engine::Point local = contentToLocal({e.x, e.y});
    if (const int number = tabAt(local.x)) setTab(number);
    return true;
}

void TabBar::setTab(int number) {
    if (number < 1 || number > columns_) return;
    tab_ = number;
    // A slide still under way is cancelled first, or two would move the underline at once.
    if (slide_) engine::transition::cancel(slide_);
    engine::transition::Params p;
    p.time = kUnderlineMs;
    p.x = columnCentre(number);
    p.easing = engine::easing::outQuad;
    slide_ = engine::transition::to(underline_, p);
    const auto index = static_cast<size_t>(number - 1);
    // The action runs last, when getTab already gives the new number; a column without one only
    // moves the underline.
    if (index < actions_.size() && actions_[index]) actions_[index]();
}

}  // namespace ui
