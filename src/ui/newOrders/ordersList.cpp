/*
 * Turns a list of orders into table rows and answers taps on them. setData stores the orders and
 * gives each row its position, counted from 1; render and touched later read that position back
 * and look the order up in data_. Both check the range first, and the empty row's position, -1,
 * fails that check, so the row draws the hint and ignores taps.
 */
#include "ui/newOrders/ordersList.h"

#include "core/Utils.h"
#include "engine/display/Text.h"
#include "models/UserRules.h"
#include "ui/common/Paints.h"
#include "ui/common/Screen.h"
#include "ui/newOrders/orderItem.h"

namespace newOrders {

namespace {
const engine::Color kLightGrey{0.95, 0.95, 0.95, 1};
const engine::Color kPressed{0.84, 0.91, 0.99, 1};
}  // namespace

double ordersList::rowHeight() {
    // A screen 640 wide gives 670 x 0.303, about 203.
    return (ui::screen().screenWidth + 30) * 0.303;
}

std::shared_ptr<ordersList> ordersList::create(double left, double top, double, double) {
    const ui::ScreenMetrics s = ui::screen();
    engine::widget::TableViewOptions o;
    o.left = left;
    o.top = top;
    o.width = s.screenWidth;
    o.height = s.screenHeight - 150;
    o.noLines = true;
    o.backgroundColor = kLightGrey;
    o.rowColor = {kLightGrey, kPressed};
    o.id = "newOrdersList";
    auto list = std::make_shared<ordersList>(o);
    // A plain pointer: the list holds these callbacks itself, and a shared pointer in them would
    // keep it alive for good.
    ordersList* self = list.get();
    list->height_ = o.height;
    list->onRowRender = [self](const engine::widget::RowEvent& e) { self->render(e); };
    list->onRowTouch = [self](const engine::widget::RowEvent& e) { self->touched(e); };
    return list;
}

ordersList::ordersList(const engine::widget::TableViewOptions& o) : TableView(o) {
    name = "ordersList";
}

void ordersList::setData(std::vector<BatchOrder> orders) {
    deleteAllRows();
    // Replaced before any row goes in, so a row's position refers to the new orders.
    data_ = std::move(orders);
    if (data_.empty()) {
        engine::widget::RowOptions empty;
        empty.height = height_;
        empty.rowColor = engine::widget::RowColor{kLightGrey, kLightGrey};
        empty.params = {{"index", kEmptyIndex}};
        insertRow(empty);
    }
    const double height = rowHeight();
    for (std::size_t i = 0; i < data_.size(); ++i) {
        engine::widget::RowOptions row;
        row.height = height;
        row.params = {{"index", static_cast<int>(i) + 1}};
        insertRow(row);
    }
    reloadData();
}

void ordersList::render(const engine::widget::RowEvent& e) {
    if (!e.params || !e.row) return;
    const int index = e.params->value("index", kEmptyIndex);
    if (index >= 1 && static_cast<std::size_t>(index) <= data_.size()) {
        orderItem::build(e.row, data_[static_cast<std::size_t>(index - 1)].model(), e.width,
                         e.height);
        return;
    }
    // A position outside a list that has orders draws nothing; the hint is for an empty list.
    if (!data_.empty()) return;
    auto hint =
        engine::display::newText("No " + getLanguageText("ORDER", true) + " found", {"system", 34});
    const engine::Color grey = ui::grey(0.7);
    hint->setColor(grey.r, grey.g, grey.b);
    hint->setPosition(e.width / 2, e.height * 0.35);
    e.row->insert(hint);
}

void ordersList::touched(const engine::widget::RowEvent& e) {
    if (e.phase != "release" || !e.params || !touchAction_) return;
    const int index = e.params->value("index", kEmptyIndex);
    if (index < 1 || static_cast<std::size_t>(index) > data_.size()) return;
    // The order is passed by reference into data_, so an action that calls setData must first copy
    // what it still needs.
    touchAction_(data_[static_cast<std::size_t>(index - 1)]);
}

}  // namespace newOrders
