/*
 * Supplies the closing row of an order list in two variants, a hint for an empty list and a "Load
 * More" button. For both, after decides on the row's shape from that of an order row, and build
 * draws its content when given the row.
 */
#include "ui/common/LastRow.h"

#include "engine/display/Text.h"
#include "models/UserRules.h"
#include "ui/common/Palette.h"
#include "ui/common/orderItem.h"

namespace ui {

std::optional<engine::widget::RowOptions> NoOrdersRow::after(
    std::size_t orders, const engine::widget::RowOptions& orderRow, double listHeight) const {
    if (orders > 0) return std::nullopt;
    engine::widget::RowOptions row = orderRow;
    if (look_.fillsList) {
        row.height = listHeight;
        const engine::widget::RowColor still = ui::orderItem::rowColor();
        // Using the normal colour for the pressed state too means the row shows no reaction to a
        // finger.
        row.rowColor = engine::widget::RowColor{still.normal, still.normal};
    }
    return row;
}

void NoOrdersRow::build(const engine::widget::RowEvent& e) const {
    // The hint answers no touch: a screen reader reads it, it is no button.
    e.row->accessRole = engine::AccessRole::None;
    auto hint =
        engine::display::newText("No " + getLanguageText("ORDER", true) + " found", look_.font);
    hint->setColor(palette().text.listHint);
    // textAt is a fraction of the height: 0.5 in a row 400 tall puts the text's centre at 200.
    hint->setPosition(e.width / 2, e.height * look_.textAt);
    e.row->insert(hint);
}

std::optional<engine::widget::RowOptions> LoadMoreRow::after(
    std::size_t, const engine::widget::RowOptions& orderRow, double) const {
    return orderRow;
}

void LoadMoreRow::build(const engine::widget::RowEvent& e) const {
    // The handler gets its own copy of the function, so it does not depend on this object still
    // existing when the button is tapped.
    auto more = more_;
    orderItem::buildLoadMore(
        e.row,
        [more] {
            if (more) more();
        },
        e.width, e.height);
}

}  // namespace ui
