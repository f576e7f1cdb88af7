#pragma once

// The list of all orders: one row per order (the row of my orders) and, after them, one row
// with the "Load More" button, which calls the more action; an empty list shows only that row.
// Rows are reused as in my orders. Touches on the load-more row are left to its button.

#include <functional>
#include <memory>
#include <vector>

#include "engine/widget/TableView.h"
#include "models/OrderBatch.h"

namespace allOrders {

class ordersList : public engine::widget::TableView {
  public:
    using TouchAction = std::function<void(const BatchOrder& order)>;

    // At left, top; as wide as the screen and the screen's height less 150, whatever is asked.
    static std::shared_ptr<ordersList> create(double left, double top, double width, double height);
    explicit ordersList(const engine::widget::TableViewOptions& o);

    void setData(std::vector<BatchOrder> orders);
    void setTouchCallback(TouchAction action) { touchAction_ = std::move(action); }
    void setMoreCallback(std::function<void()> action) { moreAction_ = std::move(action); }
    const std::vector<BatchOrder>& data() const { return data_; }

  private:
    void render(const engine::widget::RowEvent& e);
    void touched(const engine::widget::RowEvent& e);

    std::vector<BatchOrder> data_;
    TouchAction touchAction_;
    std::function<void()> moreAction_;
};

}  // namespace allOrders
