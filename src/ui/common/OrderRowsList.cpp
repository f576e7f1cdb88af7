/*
 * Keeps a table's rows in step with a list of orders, replacing only the rows that differ in place
 * or shape. setData works out how many rows can stay, cuts the table there, appends the rest and
 * asks for a redraw. render and touched find the order by row index in data_, so a row holds no
 * order of its own.
 */
#include "ui/common/OrderRowsList.h"

#include <algorithm>

#include "core/Navigation.h"
#include "core/SceneNames.h"
#include "ui/common/orderItem.h"

namespace ui {

namespace {

// Rows of one shape draw alike whatever they hold, so one can stand for the other.
bool sameShape(const std::optional<engine::widget::RowOptions>& a,
               const std::optional<engine::widget::RowOptions>& b) {
    // A missing row matches nothing, not even another missing one, so rowsToKeep never counts a
    // row that isn't there.
    return a && b && a->height == b->height && a->rowColor == b->rowColor;
}

}  // namespace

std::shared_ptr<OrderRowsList> OrderRowsList::create(const ListFrame& frame, std::string id,
                                                     RowBuilder buildRow,
                                                     std::shared_ptr<const LastRow> last) {
    engine::widget::TableViewOptions o = frame.tableOptions();
    o.noLines = true;
    o.rowColor = orderItem::rowColor();
    o.id = std::move(id);
    auto list = std::make_shared<OrderRowsList>(o, std::move(buildRow), std::move(last));
    // The handlers are stored in the list itself; a shared pointer captured there would keep the
    // list alive for good.
    OrderRowsList* self = list.get();
    list->onRowRender = [self](const engine::widget::RowEvent& e) { self->render(e); };
    list->onRowTouch = [self](const engine::widget::RowEvent& e) { self->touched(e); };
    return list;
}

OrderRowsList::OrderRowsList(const engine::widget::TableViewOptions& o, RowBuilder buildRow,
                             std::shared_ptr<const LastRow> last)
    : TableView(o), buildRow_(std::move(buildRow)), last_(std::move(last)), height_(o.height) {
    name = "ordersList";
}

engine::widget::RowOptions OrderRowsList::orderRow() const {
    engine::widget::RowOptions row;
    row.height = orderItem::rowHeight();
    return row;
}

std::size_t OrderRowsList::rowsToKeep(std::size_t orders,
                                      const std::optional<engine::widget::RowOptions>& last) const {
    // Every order row both lists have; then, at the first place where one list has run out of
    // orders, the row there if both lists have one of the same shape (an order row or a last
    // row on either side).
    const std::size_t shared = std::min(data_.size(), orders);
    // Going from 3 orders and a last row to 5 orders, shared is 3: the old last row is compared
    // with an order row. If height and colour agree, 4 rows stay and the old last row now draws
    // the fourth order; otherwise 3 stay.
    const auto before = shared < data_.size() ? std::optional(orderRow()) : lastInPlace_;
    const auto after = shared < orders ? std::optional(orderRow()) : last;
    return shared + (sameShape(before, after) ? 1 : 0);
}

void OrderRowsList::setData(std::vector<BatchOrder> orders) {
    const engine::widget::RowOptions row = orderRow();
    std::optional<engine::widget::RowOptions> last =
        last_ ? last_->after(orders.size(), row, height_) : std::nullopt;
    const std::size_t keep = rowsToKeep(orders.size(), last);
    truncateRows(keep);
    for (std::size_t i = keep; i < orders.size(); ++i) insertRow(row);
    // When the last row itself was kept, keep is one more than the number of orders, and inserting
    // here would show it twice. With 3 orders before and after and the same last row, keep is 4
    // and nothing is inserted.
    if (last && keep <= orders.size()) insertRow(*last);
    // The old orders and last row are needed by rowsToKeep above, and the new ones by the redraw
    // below, so they change hands between the two.
    data_ = std::move(orders);
    lastInPlace_ = std::move(last);
    reloadData();
}

void OrderRowsList::render(const engine::widget::RowEvent& e) {
    if (!e.row) return;
    if (e.index < data_.size()) {
        buildRow_(e.row, data_[e.index], e.width, e.height);
        return;
    }
    if (last_ && lastInPlace_) last_->build(e);
}

void OrderRowsList::touched(const engine::widget::RowEvent& e) {
    // The index check leaves out the last row, which has no entry in data_.
    if (e.phase != engine::widget::RowPhase::Release || !touchAction_ || e.index >= data_.size())
        return;
    touchAction_(data_[e.index]);
}

void openOrderScreen(const BatchOrder& order, const std::string& fromScene) {
    const auto id = order.id();
    if (!id) return;
    engine::SceneOptions options;
    options.params = {{"scene", fromScene}, {"order_id", *id}};
    gotoScene(kOrderScene, options);
}

}  // namespace ui
