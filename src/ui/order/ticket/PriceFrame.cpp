/*
 * Builds a fixed-size box with a heading and an amount line, of which only the amount changes
 * later. Use create, because setPrice writes to the text object that build makes.
 */
#include "ui/order/ticket/PriceFrame.h"

#include "engine/display/Shapes.h"
#include "ui/common/Paints.h"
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
    // Anchored at the top centre, so the offsets 22 and 72 of the texts count down from the box's
    // upper edge.
    box->setAnchor(0.5, 0);
    box->setFillColor(1, 1, 1);
    const engine::Color line = ui::hexColor("#C8C8C8");
    box->setStrokeWidth(2);
    box->setStrokeColor(line.r, line.g, line.b);
    insert(box);

    auto heading = engine::display::newText(title, {"system", 30});
    heading->setColor(0.45, 0.45, 0.45);
    heading->setAnchor(0.5, 0);
    heading->setPosition(0, 22);
    insert(heading);

    // An absent amount goes through the same formatter as a real one, so the placeholder matches
    // what setPrice shows for nothing.
    price_ = engine::display::newText(ticket::priceText(std::nullopt), {"system-bold", 60});
    price_->setColor(0.15, 0.15, 0.15);
    price_->setAnchor(0.5, 0);
    price_->setPosition(0, 72);
    insert(price_);
}

void PriceFrame::setPrice(std::optional<double> amount) {
    price_->setText(ticket::priceText(amount));
}

}  // namespace ticket
