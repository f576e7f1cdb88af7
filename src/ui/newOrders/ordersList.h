#pragma once

// The new orders list: one row per order over a light grey background, without lines, or a
// single row "No <order word> found" as tall as the list that reacts to nothing. It draws and
// answers touches from the list it was last given, so a row tapped while a refresh is under
// way opens the order it shows.

#include <functional>
#include <memory>
#include <vector>

#include "engine/widget/TableView.h"
#include "models/OrderBatch.h"

namespace newOrders {

class ordersList : public engine::widget::TableView {
  public:
    using TouchAction = std::function<void(const BatchOrder& order)>;

    // At left, top; as wide as the screen and the screen's height less 150, whatever is asked.
    static std::shared_ptr<ordersList> create(double left, double top, double width, double height);
    explicit ordersList(const engine::widget::TableViewOptions& o);

    // Every row anew: one per order, or the empty row.
    void setData(std::vector<BatchOrder> orders);
    // Until it is set, touches do nothing.
    void setTouchCallback(TouchAction action) { touchAction_ = std::move(action); }
    // Not used by this screen; kept for the shape the order lists share.
    void setMoreCallback(std::function<void()> action) { moreAction_ = std::move(action); }
    const std::vector<BatchOrder>& data() const { return data_; }

    // (screen width + 30) x 0.303.
    static double rowHeight();
    static constexpr int kEmptyIndex = -1;

  private:
    void render(const engine::widget::RowEvent& e);
    void touched(const engine::widget::RowEvent& e);

    std::vector<BatchOrder> data_;
    TouchAction touchAction_;
    std::function<void()> moreAction_;
    double height_ = 0;
};

}  // namespace newOrders
