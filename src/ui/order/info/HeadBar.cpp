/*
 * Draws the head of the info tab: a filled band made once in create, and on top of it a logo group
 * and text lines that show throws away and builds anew. A running y, moved on by addLine, decides
 * where the next line goes and how tall the band becomes. The height therefore belongs to the
 * latest show, and a caller that lays things out below must read getHeight after it.
 */
#include "ui/order/info/HeadBar.h"

#include <algorithm>

#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"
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
    bar->band_->setFill(engine::Paint::solid(palette().orderHead));
    bar->insert(bar->band_);
    return bar;
}

void HeadBar::addLine(const std::string& text, const engine::FontSpec& font,
                      const engine::Color& color, double& y) {
    auto line = engine::display::newText(text, font, kWrap);
    line->setColor(color);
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
    // A new group for each show: a logo load begun for an earlier order was handed a box that is
    // no longer on the bar.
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
                   // The smaller ratio keeps the whole logo inside the box: 300 x 100 gets
                   // min(0.5, 1.5) = 0.5 and is drawn 150 x 50.
                   image->setScale(std::min(kLogoBox / w, kLogoBox / h));
                   box->insert(image);
               });

    double y = 40;
    addLine(order.name().value_or(""), type().orderHeadName, palette().text.orderHeadName, y);
    addLine(pickupLine(order), type().orderHeadWindow, palette().text.orderHeadWindow, y);
    if (auto delivery = deliveryLine(order))
        addLine(*delivery, type().orderHeadWindow, palette().text.orderHeadWindow, y);
    height_ = std::max(kMinHeight, y + 28);
    band_->setSize(screen().screenWidth, height_);
}

double HeadBar::getHeight() const {
    return height_;
}

}  // namespace ui::info
