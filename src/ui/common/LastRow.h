#pragma once

// What an order list (OrderRowsList) shows after its orders: a row for some counts of orders,
// drawn by the row itself. The list asks again with every new set of orders.
//
//   NoOrdersRow: with no orders, one row "No <order word> found" in light grey; else nothing.
//   LoadMoreRow: always one row with the "Load More" button, after the orders or alone.

#include <cstddef>
#include <functional>
#include <optional>

#include "engine/display/Text.h"
#include "engine/widget/TableView.h"
#include "ui/common/TypeScale.h"

namespace ui {

class LastRow {
  public:
    virtual ~LastRow() = default;
    // The row after `orders` orders, or none; `orderRow` is an order row's shape and
    // `listHeight` the list's height.
    virtual std::optional<engine::widget::RowOptions> after(
        std::size_t orders, const engine::widget::RowOptions& orderRow,
        double listHeight) const = 0;
    // Draws the row into e.row, e.width x e.height. Touches on it are its own to take.
    virtual void build(const engine::widget::RowEvent& e) const = 0;
};

// The hint of an empty list; its touches do nothing.
class NoOrdersRow : public LastRow {
  public:
    struct Look {
        engine::FontSpec font = type().listHint;
        double textAt = 0.5;  // the text's centre, as a part of the row's height
        // As tall as the list and without a pressed look; else shaped like an order row.
        bool fillsList = false;
    };
    explicit NoOrdersRow(Look look) : look_(look) {}

    std::optional<engine::widget::RowOptions> after(std::size_t orders,
                                                    const engine::widget::RowOptions& orderRow,
                                                    double listHeight) const override;
    void build(const engine::widget::RowEvent& e) const override;

  private:
    Look look_;
};

// A row holding only the "Load More" button, which calls `more` (nothing when it is empty).
class LoadMoreRow : public LastRow {
  public:
    explicit LoadMoreRow(std::function<void()> more) : more_(std::move(more)) {}

    std::optional<engine::widget::RowOptions> after(std::size_t orders,
                                                    const engine::widget::RowOptions& orderRow,
                                                    double listHeight) const override;
    void build(const engine::widget::RowEvent& e) const override;

  private:
    std::function<void()> more_;
};

}  // namespace ui
