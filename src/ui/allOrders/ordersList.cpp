/*
 * Shows orders in a table that has one row more than data_ has entries. The index alone tells what
 * a row is: below data_.size() an order, otherwise the load-more button.
 */
#include "ui/allOrders/ordersList.h"

#include "ui/common/Screen.h"
#include "ui/common/orderItem.h"

namespace allOrders {

std::shared_ptr<ordersList> ordersList::create(double left, double top, double, double) {
    const ui::ScreenMetrics s = ui::screen();
    engine::widget::TableViewOptions o;
    o.left = left;
    o.top = top;
    o.width = s.screenWidth;
    o.height = s.screenHeight - 150;
    o.noLines = true;
    o.noBackground = true;
    o.rowColor = ui::orderItem::rowColor();
    o.id = "allOrdersList";
    auto list = std::make_shared<ordersList>(o);
    // A plain pointer, because the list stores these handlers itself and a shared_ptr in them
    // would keep it alive forever.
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
    // Going from 20 orders to 40, nothing is cut and the loop adds 20 rows to the 21; going to 5
    // leaves 6 rows and adds none. Rows that stay still show old orders until reloadData().
    const std::size_t rows = data_.size() + 1;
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
    // The button gets a copy, so setMoreCallback affects only rows rendered after it.
    auto more = moreAction_;
    ui::orderItem::buildLoadMore(
        e.row,
        [more] {
            if (more) more();
        },
        e.width, e.height);
}

void ordersList::touched(const engine::widget::RowEvent& e) {
    if (e.phase != "release" || !touchAction_ || e.index >= data_.size()) return;
    touchAction_(data_[e.index]);
}

}  // namespace allOrders
