/*
 * Keeps the table's row count in step with a list of orders and draws or opens each row by its
 * index into that list. setData stores the orders before it touches the rows, since render and
 * touched read data_. Both are reached through the row callbacks that create() sets.
 */
#include "ui/myOrders/ordersList.h"

#include "engine/display/Text.h"
#include "models/UserRules.h"
#include "ui/common/Paints.h"
#include "ui/common/orderItem.h"

namespace myOrders {

std::shared_ptr<ordersList> ordersList::create(double left, double top, double width,
                                               double height) {
    engine::widget::TableViewOptions o;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    o.noLines = true;
    o.noBackground = true;
    o.rowColor = ui::orderItem::rowColor();
    o.id = "myOrdersList";
    auto list = std::make_shared<ordersList>(o);
    // The callbacks hold a plain pointer: a shared one stored in the list itself would keep it
    // alive for ever.
    ordersList* self = list.get();
    list->onRowRender = [self](const engine::widget::RowEvent& e) { self->render(e); };
    list->onRowTouch = [self](const engine::widget::RowEvent& e) { self->touched(e); };
    return list;
}

ordersList::ordersList(const engine::widget::TableViewOptions& o) : TableView(o) {
    name = "ordersList";
}

void ordersList::setData(std::vector<BatchOrder> orders) {
    data_ = std::move(orders);
    // An empty list still needs one row to carry the hint: five rows given no orders are cut to
    // one, and three orders after that insert two.
    const std::size_t rows = std::max<std::size_t>(1, data_.size());
    truncateRows(rows);
    const double height = ui::orderItem::rowHeight();
    for (std::size_t i = getNumRows(); i < rows; ++i) {
        engine::widget::RowOptions row;
        row.height = height;
        insertRow(row);
    }
    reloadData();
}

void ordersList::render(const engine::widget::RowEvent& e) {
    if (!e.row) return;
    if (e.index < data_.size()) {
        ui::orderItem::build(e.row, data_[e.index], e.width, e.height);
        return;
    }
    // An index past a list that has orders draws nothing; the hint belongs to the empty list
    // alone.
    if (!data_.empty()) return;
    auto hint =
        engine::display::newText("No " + getLanguageText("ORDER", true) + " found", {"system", 35});
    const engine::Color grey = ui::grey(0.7);
    hint->setColor(grey.r, grey.g, grey.b);
    hint->setPosition(e.width / 2, e.height / 2);
    e.row->insert(hint);
}

void ordersList::touched(const engine::widget::RowEvent& e) {
    if (e.phase != "release" || !touchAction_ || e.index >= data_.size()) return;
    touchAction_(data_[e.index]);
}

}  // namespace myOrders
