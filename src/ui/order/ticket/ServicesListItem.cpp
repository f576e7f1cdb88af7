/*
 * Lays out one entry as left-aligned lines under a thin rule and measures itself on the way. build
 * passes a running y through addLine; the final value becomes height_, which the list needs to
 * place the next row and build needs to centre the button. For an open order a button and an
 * invisible tap area follow, both running the same action.
 */
#include "ui/order/ticket/ServicesListItem.h"

#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "ui/common/CElements.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace ticket {

namespace {

constexpr double kPadding = 24, kGap = 8, kMargin = 40;

}  // namespace

std::shared_ptr<ServicesListItem> ServicesListItem::create(const ListEntry& entry, bool finalized,
                                                           bool rush, double width,
                                                           EntryAction onTap,
                                                           const std::string& mark) {
    std::shared_ptr<ServicesListItem> row(new ServicesListItem(entry));
    row->name = std::holds_alternative<ServiceModel>(entry) ? "ServicesListItem:item"
                                                            : "ServicesListItem:service";
    row->build(finalized, rush, width, std::move(onTap), mark);
    return row;
}

// Returns the top for the next line: below this text and a gap, or the same top for an empty text,
// so a missing description leaves no hole.
double ServicesListItem::addLine(const std::string& text, const engine::FontSpec& font,
                                 const engine::Color& color, double top, double left, double wrap) {
    if (text.empty()) return top;
    auto t = engine::display::newText(text, font, wrap, 0, "left");
    t->setColor(color);
    t->setAnchor(0, 0);
    t->setPosition(left, top);
    insert(t);
    return top + t->height() + kGap;
}

void ServicesListItem::build(bool finalized, bool rush, double width, EntryAction onTap,
                             const std::string& mark) {
    auto line = engine::display::newRect(width - 2 * kMargin, 2);
    line->setAnchor(0.5, 0);
    line->setFillColor(ui::palette().ticketRule);
    insert(line);

    // One of the two is set and the other null, since the entry holds one model or the other. That
    // is why service is used unchecked wherever item is null.
    const auto* item = std::get_if<ServiceModel>(&entry_);
    const auto* service = std::get_if<ServiceOriginModel>(&entry_);
    const double left = -width / 2 + kMargin;
    const double wrap = finalized ? kWrapWithout : kWrapWithButton;
    const ui::Palette& p = ui::palette();
    const ui::TypeScale& t = ui::type();
    double y = kPadding;
    const std::string title = item ? item->name().value_or("") : service->name().value_or("");
    const std::string description =
        item ? item->description().value_or("") : service->description().value_or("");
    y = addLine(title, t.ticketLine, p.text.ticketService, y, left, wrap);
    y = addLine(description, t.ticketDetail, p.text.ticketDetail, y, left, wrap);
    y = addLine(item ? item->get_rate_description() : service->get_rate_description(rush),
                t.ticketLine, p.text.ticketDetail, y, left, wrap);
    if (item)
        y = addLine(item->get_provider_pay_description(), t.ticketLine, p.text.ticketPay, y, left,
                    wrap);
    y = addLine(mark, t.ticketDetail, p.text.waitingToSend, y, left, wrap);
    height_ = y - kGap + kPadding;

    if (finalized) return;
    // The action carries its own copy of the entry, so it does not depend on this row still being
    // there if the tap leads to the list being rebuilt.
    const ListEntry entry = entry_;
    auto act = [onTap, entry] {
        if (onTap) onTap(entry);
    };
    auto button =
        item ? ui::CElements::getEditServiceButton(act) : ui::CElements::getPlusButton(act);
    // With a width of 800 and a button 80 wide the left edge is 400 - 40 - 80 = 280 and the centre
    // 320. The tap area below runs from -400 to 280, so it stops where the button starts.
    const double buttonLeft = width / 2 - kMargin - button->contentWidth();
    button->setPosition(buttonLeft + button->contentWidth() / 2, height_ / 2);
    // A tap on the row's texts does what its button does.
    auto area = engine::display::newRect(buttonLeft + width / 2, height_);
    area->setAnchor(0, 0);
    area->setPosition(-width / 2, 0);
    area->setAlpha(0);
    area->setHitTestable(true);
    area->addTapListener([act](const engine::TapEvent&) {
        act();
        return true;
    });
    // Inserted at index 0, behind the texts and the button, which keeps its own touches.
    insert(0, area);
    insert(button);
}

}  // namespace ticket
