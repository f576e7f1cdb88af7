/*
 * Pairs a line of text with a button that is shown or hidden apart from it. setText decides the
 * words and their size, showButton and hideButton the horizontal places, so the owner can call
 * them in either order.
 */
#include "ui/order/ticket/RushButton.h"

#include "ui/common/CElements.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace ticket {

std::shared_ptr<RushButton> RushButton::create(std::function<void()> onWaive) {
    auto line = std::make_shared<RushButton>();
    line->name = "RushButton";
    line->build(std::move(onWaive));
    return line;
}

void RushButton::build(std::function<void()> onWaive) {
    text_ = engine::display::newText("", ui::type().rushLine, 0, 0, "center");
    text_->setColor(ui::palette().text.rushLine);
    insert(text_);
    button_ = ui::CElements::getRushButton(std::move(onWaive));
    button_->setVisible(false);
    insert(button_);
}

void RushButton::setText(const std::string& text) {
    // Back to full size first: an earlier long text may have left the font shrunk, and the loop
    // below can only make it smaller.
    text_->setFont(ui::type().rushLine);
    text_->setText(text);
    while (text_->width() > kMaxWidth && text_->size() > 1) text_->setFontSize(text_->size() - 1);
    setVisible(true);
}

void RushButton::showButton() {
    button_->setVisible(true);
    text_->setX(-kShift);
    // The widest text ends at -100 + 245 = 145; the button's left edge goes 20 further, to 165,
    // however short the text is.
    button_->setX(-kShift + kMaxWidth / 2 + 20 + button_->contentWidth() / 2);
    setVisible(true);
}

void RushButton::hideButton() {
    button_->setVisible(false);
    text_->setX(0);
    setVisible(true);
}

bool RushButton::buttonShown() const {
    return button_->isVisible();
}

}  // namespace ticket
