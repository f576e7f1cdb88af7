/*
 * Builds one row and keeps its bottom line in step with its value. Both clear and setText change
 * the text and colour, then call placeLine, because a wrapped value can change height; getHeight
 * reads the line's position back. Anyone stacking rows must therefore read the height again after
 * a change of text.
 */
#include "ui/clients/addOrder/RowItem.h"

#include "ui/common/CElements.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace addOrder {

namespace {
constexpr double kLeft = 40, kValueTop = 50, kLineGap = 35;
}

std::shared_ptr<RowItem> RowItem::create(const std::string& title, const std::string& placeholder,
                                         Action edit) {
    const ui::ScreenMetrics s = ui::screen();
    auto row = std::make_shared<RowItem>();
    row->name = "RowItem " + title;
    row->placeholder_ = placeholder;

    row->title_ = engine::display::newText(title, ui::type().addOrderTitle);
    row->title_->setColor(ui::palette().text.addOrderTitle);
    row->title_->setAnchor(0, 0);
    row->title_->setPosition(kLeft, 0);
    row->insert(row->title_);

    row->value_ =
        engine::display::newText(placeholder, ui::type().addOrderValue, s.screenWidth - 220);
    row->value_->setAnchor(0, 0);
    row->value_->setPosition(kLeft, kValueTop);
    row->insert(row->value_);

    row->line_ = engine::display::newRect(s.screenWidth - 2 * kLeft, 2);
    row->line_->setAnchor(0, 0.5);
    row->line_->setFill(engine::Paint::solid(ui::palette().rowRule));
    row->insert(row->line_);

    // Without an action no button is made, and editButton gives null.
    if (edit) {
        row->edit_ = ui::CElements::getEditButton(
            [edit = std::move(edit)](const engine::TouchEvent&) { edit(); });
        row->edit_->setPosition(s.screenWidth - 70, kValueTop + 22);
        row->insert(row->edit_);
    }
    // Comes last because clear needs both the value and the line; it gives the value its first
    // colour and the line its first position.
    row->clear();
    return row;
}

void RowItem::clear() {
    placeholderShown_ = true;
    value_->setText(placeholder_);
    value_->setColor(ui::palette().text.addOrderPlaceholder);
    placeLine();
}

void RowItem::setText(const std::string& text) {
    if (text.empty()) return clear();
    placeholderShown_ = false;
    value_->setText(text);
    value_->setColor(ui::palette().text.addOrderValue);
    placeLine();
}

double RowItem::getHeight() const {
    return line_->y();
}

void RowItem::placeLine() {
    // The value hangs from its top edge, so its height adds straight on: a value 40 high puts the
    // line at 50 + 40 + 35 = 125.
    line_->setPosition(kLeft, kValueTop + value_->height() + kLineGap);
}

}  // namespace addOrder
