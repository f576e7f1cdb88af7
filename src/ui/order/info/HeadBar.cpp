/*
 * Builds the band once and refills it for each order: show drops the old texts and logo, stacks
 * new lines under a running y and then stretches the band to fit. The logo comes through a
 * callback that may answer later than show returns. getHeight reflects an order after show has run
 * for it, so a caller placing things below must call show first.
 */
#include "ui/order/info/HeadBar.h"

#include <algorithm>

#include "ui/common/Paints.h"
#include "ui/common/Screen.h"
#include "ui/order/info/InfoContent.h"

namespace ui::info {

std::shared_ptr<HeadBar> HeadBar::create(LogoLoader logos, double leftPivot, double rightPivot) {
    auto bar = std::make_shared<HeadBar>();
    bar->name = "HeadBar";
    bar->logos_ = std::move(logos);
    bar->leftPivot_ = leftPivot;
    bar->rightPivot_ = rightPivot;
    bar->band_ = engine::display::newRect(screen().screenWidth, kMinHeight);
    bar->band_->setAnchor(0.5, 0);
    bar->band_->setFill(engine::Paint::solid(hexColor("#484848")));
    bar->insert(bar->band_);
    return bar;
}

// y is read and then advanced by the wrapped text's height plus 12, so a long address pushes the
// next line down.
void HeadBar::addLine(const std::string& text, double size, const engine::Color& color, double& y) {
    auto line = engine::display::newText(text, {"system", size}, kWrap);
    line->setColor(color.r, color.g, color.b, color.a);
    line->setAnchor(0, 0);
    line->setPosition(rightPivot_, y);
    insert(line);
    lines_.push_back(line);
    y += line->contentHeight() + 12;
}

void HeadBar::show(const OrderModel& order) {
    for (auto& line : lines_) line->removeSelf();
    lines_.clear();
    if (logo_) logo_->removeSelf();
    // A new group for each show: a loader answering late for an earlier order fills the group it
    // was given, which is no longer displayed.
    logo_ = engine::Group::create();
    logo_->name = "logo";
    logo_->setPosition(leftPivot_ - kLogoBox / 2, kMinHeight / 2);
    insert(logo_);
    if (logos_ && order.customer())
        logos_(*order.customer(), logo_,
               [](const Container& box, const std::shared_ptr<engine::Image>& image) {
                   box->removeChildren();
                   const double w = std::max(1.0, image->width()),
                                h = std::max(1.0, image->height());
                   // The smaller ratio keeps the whole logo inside: 300 x 100 gives min(0.5, 1.5)
                   // = 0.5, so 150 x 50.
                   image->setScale(std::min(kLogoBox / w, kLogoBox / h));
                   box->insert(image);
               });

    double y = 40;
    addLine(order.name().value_or(""), 35, {1, 1, 1, 1}, y);
    const engine::Color grey = hexColor("#C5C5C5");
    addLine(pickupLine(order), 32, grey, y);
    if (auto delivery = deliveryLine(order)) addLine(*delivery, 32, grey, y);
    height_ = std::max(kMinHeight, y + 28);
    band_->setSize(screen().screenWidth, height_);
}

double HeadBar::getHeight() const {
    return height_;
}

}  // namespace ui::info
