#pragma once

// The order lists' table: one row per order, without lines, drawn by the screen's row builder,
// and after the orders the row its LastRow gives (the empty list's hint, "Load More", or none).
// Rows are reused: new orders keep every row whose place and shape stay and add or drop only
// the difference, then what is in view is drawn again. Drawing and touches read the list last
// given, so a row tapped while a load is under way opens the order it shows. Only order rows
// answer touches.
//
//   auto list = ui::OrderRowsList::create({left, top, width, height}, "myOrdersList",
//                                         ui::orderItem::build,
//                                         std::make_shared<ui::NoOrdersRow>(look));
//   list->setTouchCallback([](const BatchOrder& order) { /* open it */ });
//   list->setData(orders);

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/widget/TableView.h"
#include "models/OrderBatch.h"
#include "ui/common/LastRow.h"
#include "ui/common/SimpleList.h"

namespace ui {

class OrderRowsList : public engine::widget::TableView {
  public:
    using TouchAction = std::function<void(const BatchOrder& order)>;
    // Draws one order into its row's group ((0, 0) is the row's top-left corner).
    using RowBuilder = std::function<void(const engine::GroupRef& row, const BatchOrder& order,
                                          double width, double height)>;

    // `id` names the table for the driver; without a last row nothing follows the orders.
    static std::shared_ptr<OrderRowsList> create(const ListFrame& frame, std::string id,
                                                 RowBuilder buildRow,
                                                 std::shared_ptr<const LastRow> last);
    OrderRowsList(const engine::widget::TableViewOptions& o, RowBuilder buildRow,
                  std::shared_ptr<const LastRow> last);

    void setData(std::vector<BatchOrder> orders);
    // Until it is set, touches do nothing.
    void setTouchCallback(TouchAction action) { touchAction_ = std::move(action); }
    const std::vector<BatchOrder>& data() const { return data_; }

  private:
    engine::widget::RowOptions orderRow() const;
    // How many of the rows in place the list of `orders` orders, ending in `last`, can keep.
    std::size_t rowsToKeep(std::size_t orders,
                           const std::optional<engine::widget::RowOptions>& last) const;
    void render(const engine::widget::RowEvent& e);
    void touched(const engine::widget::RowEvent& e);

    RowBuilder buildRow_;
    std::shared_ptr<const LastRow> last_;
    std::vector<BatchOrder> data_;
    // The last row in place after data_, if any.
    std::optional<engine::widget::RowOptions> lastInPlace_;
    TouchAction touchAction_;
    double height_ = 0;
};

// Opens the order screen for a tapped row; its back button returns to `fromScene`. A row without
// an order number opens nothing.
void openOrderScreen(const BatchOrder& order, const std::string& fromScene);

}  // namespace ui
