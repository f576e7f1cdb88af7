#include "ui/order/OrderBar.h"

#include "core/Utils.h"
#include "engine/display/Text.h"
#include "models/UserRules.h"
#include "ui/common/Paints.h"
#include "ui/common/Screen.h"

namespace order {

namespace {
const char* const kLabels[3] = {"Status", "Info", "Ticket"};
constexpr double kSideMargin = 65;  // half of the 130 points the columns leave out
constexpr double kUnderlineHeight = 4;
}  // namespace

std::shared_ptr<OrderBar> OrderBar::create(std::array<Action, 3> actions) {
    auto bar = std::make_shared<OrderBar>(std::move(actions));
    bar->build();
    return bar;
}

OrderBar::OrderBar(std::array<Action, 3> actions) : actions_(std::move(actions)) {
    name = "OrderBar";
}

void OrderBar::build() {
    const ui::ScreenMetrics s = ui::screen();
    left_ = s.screenLeft + kSideMargin;
    column_ = (s.screenWidth - 2 * kSideMargin) / 3;
    ticketLabel_ = getLanguageFlag("PAYMENTS");

    auto band = engine::display::newRect(s.screenWidth, kHeight);
    band->setAnchor(0, 0);
    band->setPosition(s.screenLeft, 0);
    band->setFill(ui::brandFill());
    band->addTouchListener([this](const engine::TouchEvent& e) { return onTouch(e); });
    insert(band);

    for (int i = 1; i <= (ticketLabel_ ? 3 : 2); ++i) {
        auto label = engine::display::newText(kLabels[i - 1], {"system", 35});
        label->setColor(1, 1, 1);
        label->setPosition(columnCentre(i), kHeight / 2);
        insert(label);
    }
    underline_ = engine::display::newRect(column_ * 0.8, kUnderlineHeight);
    underline_->setFillColor(1, 1, 1);
    underline_->setPosition(columnCentre(tab_), kHeight - kUnderlineHeight / 2 - 6);
    insert(underline_);
}

double OrderBar::columnCentre(int number) const {
    return left_ + column_ * (number - 0.5);
}

int OrderBar::tabAt(double x) const {
    if (column_ <= 0 || x < left_) return 0;
    const int number = static_cast<int>((x - left_) / column_) + 1;
    if (number > (ticketLabel_ ? 3 : 2)) return 0;
    return number;
}

bool OrderBar::onTouch(const engine::TouchEvent& e) {
    if (e.phase != "began") return true;
    const engine::Point local = contentToLocal({e.x, e.y});
    if (const int number = tabAt(local.x)) setTab(number);
    return true;
}

void OrderBar::setTab(int number) {
    if (number < 1 || number > 3) return;
    tab_ = number;
    if (slide_) engine::transition::cancel(slide_);
    engine::transition::Params p;
    p.time = kUnderlineMs;
    p.x = columnCentre(number);
    p.easing = engine::easing::outQuad;
    slide_ = engine::transition::to(underline_, p);
    if (actions_[static_cast<size_t>(number - 1)]) actions_[static_cast<size_t>(number - 1)]();
}

}  // namespace order
