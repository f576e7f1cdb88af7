/*
 * Stacks a heading and an amount inside a rounded box, everything hung from the middle of the
 * box's upper edge. The amount's text object is kept after building so that a new price rewrites
 * it in place instead of rebuilding the box.
 */
#include "ui/order/ticket/PriceFrame.h"

#include "engine/display/Shapes.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"
#include "ui/order/ticket/TicketRules.h"

namespace ticket {

std::shared_ptr<PriceFrame> PriceFrame::create(const std::string& title) {
    auto frame = std::make_shared<PriceFrame>();
    frame->name = "PriceFrame";
    frame->build(title);
    return frame;
}

void PriceFrame::build(const std::string& title) {
    // The group's origin is the box's top centre.
    auto box = std::make_shared<engine::RoundedRectShape>(kWidth, kHeight, 20);
    box->setAnchor(0.5, 0);
    box->setFillColor(ui::palette().priceBox);
    box->setStrokeWidth(2);
    box->setStrokeColor(ui::palette().priceBoxEdge);
    insert(box);

    auto heading = engine::display::newText(title, ui::type().priceHeading);
    heading->setColor(ui::palette().text.priceHeading);
    heading->setAnchor(0.5, 0);
    heading->setPosition(0, 22);
    insert(heading);

    price_ = engine::display::newText(ticket::priceText(std::nullopt), ui::type().price);
    price_->setColor(ui::palette().text.price);
    price_->setAnchor(0.5, 0);
    price_->setPosition(0, 72);
    insert(price_);
}

// price_ is null until build has run, so the frame has to come from create. Passing nothing brings
// the dashes back.
void PriceFrame::setPrice(std::optional<double> amount) {
    price_->setText(ticket::priceText(amount));
}

}  // namespace ticket
