#pragma once

// The list of my orders: one row per order without lines or background, or a single row
// "No <order word> found" that reacts to nothing. Rows are reused: a new list keeps the rows it
// can and adds or drops only the difference, then redraws what is in view. Drawing and touches
// read the list last given, so a row tapped while a load is under way opens the order it shows.

#include <functional>
#include <memory>
#include <vector>

#include "engine/widget/TableView.h"
#include "models/OrderBatch.h"

namespace myOrders {

class ordersList : public engine::widget::TableView {
  public:
    using TouchAction = std::function<void(const BatchOrder& order)>;

    static std::shared_ptr<ordersList> create(double left, double top, double width, double height);
    explicit ordersList(const engine::widget::TableViewOptions& o);

    void setData(std::vector<BatchOrder> orders);
    void setTouchCallback(TouchAction action) { touchAction_ = std::move(action); }
    const std::vector<BatchOrder>& data() const { return data_; }

  private:
    void render(const engine::widget::RowEvent& e);
    void touched(const engine::widget::RowEvent& e);

    std::vector<BatchOrder> data_;
    TouchAction touchAction_;
};

}  // namespace myOrders
