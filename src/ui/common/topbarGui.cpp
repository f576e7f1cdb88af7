/*
 * Draws the bar's band and title at construction and adds the buttons and the loading mark when
 * asked for. All of them share the line worked out in the constructor. The loader pointer is also
 * the loading state: it is set while the mark is shown and null otherwise. Set the refresh action
 * before loading starts, because the mark takes its place from that button.
 */
#include "ui/common/topbarGui.h"

#include "engine/display/Shapes.h"
#include "engine/widget/Turning.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Paints.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace ui {

namespace {
constexpr double kSide = 55;  // distance of the buttons' centres from the screen's edges
}

std::shared_ptr<TopbarGui> TopbarGui::create() {
    return std::make_shared<TopbarGui>();
}

TopbarGui::TopbarGui() {
    name = "topbarGui";
    const ScreenMetrics s = screen();
    barHeight_ = s.statusBarHeight + 100;
    lineY_ = s.statusBarHeight + 50;
    auto band = engine::display::newRect(s.screenWidth, barHeight_);
    band->setAnchor(0, 0);
    band->setPosition(s.screenLeft, 0);
    band->setFill(brandFill());
    insert(band);
    title_ = engine::display::newText("", type().barTitle);
    title_->setColor(palette().text.barTitle);
    title_->setPosition(s.centerX, lineY_);
    insert(title_);
}

void TopbarGui::setTitle(const std::string& text) {
    title_->setText(text);
    if (title_->width() <= kTitleMaxWidth) return;
    // Shortened so that the text with its "..." stays within the width.
    std::string shortened = text;
    // The width is known only once the text is set, so each pass drops one character and measures
    // again. If nothing fits, the title ends as "..." alone.
    while (!shortened.empty()) {
        dropLastCharacter(shortened);
        title_->setText(shortened + "...");
        if (title_->width() <= kTitleMaxWidth) return;
    }
}

void TopbarGui::setOnBackAction(Action action) {
    // The group holds the old button too, so replacing the pointer alone would leave it on screen.
    if (back_) back_->removeSelf();
    engine::widget::ImageButtonOptions o;
    o.defaultFile = "images/Create Order/backIcn@3x.png";
    o.overFile = "images/Create Order/backIcnOVER@3x.png";
    // The button keeps the action inside its handler; an empty action gives a button that does
    // nothing.
    o.onRelease = [action = std::move(action)](const engine::TouchEvent&) {
        if (action) action();
    };
    back_ = engine::widget::newImageButton(o);
    back_->name = "topbarGui.back";
    back_->setMinTouchSize(CElements::kMinTouchTarget);
    back_->setPosition(screen().screenLeft + kSide, lineY_);
    insert(back_);
}

void TopbarGui::setOnRefreshAction(Action action) {
    if (refresh_) refresh_->removeSelf();
    engine::widget::ImageButtonOptions o;
    o.defaultFile = "images/refresh.png";
    o.onRelease = [action = std::move(action)](const engine::TouchEvent&) {
        if (action) action();
    };
    refresh_ = engine::widget::newImageButton(o);
    refresh_->name = "topbarGui.refresh";
    refresh_->setMinTouchSize(CElements::kMinTouchTarget);
    refresh_->setPosition(screen().screenRight - kSide, lineY_);
    insert(refresh_);
}

void TopbarGui::startLoading() {
    // Calls are not counted: a second start keeps the same mark, and one finishLoading ends it.
    if (loader_) return;
    loader_ = engine::display::newImage("images/loader.png");
    if (!loader_) return;
    loader_->name = "topbarGui.loader";
    // The mark stands 20 left of the refresh button. A button centred at 580 and 40 wide has its
    // left edge at 560, so a mark 30 wide is centred at 560 - 20 - 15 = 525.
    const double refreshLeft =
        refresh_ ? refresh_->x() - refresh_->contentWidth() / 2 : screen().screenRight - 20;
    loader_->setPosition(refreshLeft - 20 - loader_->contentWidth() / 2, lineY_);
    insert(loader_);
    engine::widget::turnWhileShown(loader_, kTurnDegrees);
}

void TopbarGui::finishLoading() {
    if (!loader_) return;
    loader_->removeSelf();
    // Cleared so that the next startLoading makes a new mark.
    loader_ = nullptr;
}

}  // namespace ui
