#pragma once

// A scrolling list of rows over a table view, fed with a list of items and drawn by the
// caller's row module. With no items it shows one row with a hint that reacts to nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/widget/TableView.h"
#include "ui/common/Palette.h"

namespace ui {

struct ListFrame {
    double left = 0, top = 0, width = 800, height = 600;
    // A table there, without a background of its own (the screen's shows through).
    engine::widget::TableViewOptions tableOptions() const;
};

struct ListStyle {
    double height = 100;                                         // row height
    std::function<double(const nlohmann::json&)> height_lambda;  // per item, optional
    engine::widget::RowColor color = palette().listRow;
    engine::Color line_color = palette().listLine;
    struct Alternate {
        int offset = 2;
        engine::widget::RowColor color;
    };
    std::optional<Alternate> alternate;
};

struct ListOptions {
    std::string empty_hint;
    bool has_lines = false;
};

struct RowSize {
    double width = 0, height = 0;
};

// Draws one row into its group ((0, 0) is the row's top-left corner).
struct RowModule {
    std::function<void(const engine::GroupRef& row, const nlohmann::json& item, RowSize size)>
        build;
};

class SimpleList : public engine::widget::TableView {
  public:
    static std::shared_ptr<SimpleList> create(const ListFrame& frame, ListStyle style,
                                              ListOptions options, RowModule rowModule);
    SimpleList(const engine::widget::TableViewOptions& o, ListStyle style, ListOptions options,
               RowModule rowModule);

    // Called with a row's item when a touch on it is released.
    void setTouchCallback(std::function<void(const nlohmann::json& item)> action);
    // Replaces every row; an empty list shows the hint row.
    void setData(const nlohmann::json& items);
    // The list last given to setData.
    const nlohmann::json& data() const { return data_; }

    static constexpr double kTouchDelayMs = 20;

  private:
    void render(const engine::widget::RowEvent& e);
    void touched(const engine::widget::RowEvent& e);

    ListStyle style_;
    ListOptions options_;
    RowModule rowModule_;
    std::function<void(const nlohmann::json&)> touchCallback_;
    nlohmann::json data_ = nlohmann::json::array();
};

}  // namespace ui
