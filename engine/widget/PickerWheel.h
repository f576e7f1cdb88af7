#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/transition/Transition.h"

namespace engine::widget {

class PickerWheel;

struct PickerColumn {
    std::vector<std::string> labels;
    std::size_t startIndex = 0;
    double width = 0;  // 0: an equal share of what the other columns leave
    std::string align = "center";
};

struct PickerValue {
    std::size_t index = 0;
    std::string value;
    bool operator==(const PickerValue&) const = default;
};

struct PickerEvent {
    std::size_t column = 0;
    PickerValue value;
    PickerWheel* target = nullptr;
};

struct PickerWheelOptions {
    // left/top place the wheel's box; x/y its centre (they win).
    std::optional<double> left, top, x, y;
    std::vector<PickerColumn> columns;
    double width = 480;
    double rowHeight = 44;
    int visibleRows = 5;  // odd: the middle row is the chosen one
    FontSpec font{"system", 22};
    Color fontColor{0.55, 0.55, 0.55, 1};
    Color selectedFontColor{0, 0, 0, 1};
    Color backgroundColor{1, 1, 1, 1};
    Color lineColor{0.8, 0.8, 0.8, 1};
    std::function<void(const PickerEvent&)> onValueSelected;
    std::string id;
};

// Columns of labels that turn like wheels: a column follows the finger and settles with the
// nearest label in the middle band; a tap on a label above or below the band turns it there.
// Its box is [0, width] x [0, visibleRows x rowHeight] from its origin (the top-left corner).
class PickerWheel : public Group {
  public:
    explicit PickerWheel(const PickerWheelOptions& o);

    // One entry per column: the chosen row and its label.
    std::vector<PickerValue> getValues() const;
    void selectValue(std::size_t column, std::size_t index, bool animated = false);
    std::size_t numColumns() const { return columns_.size(); }
    double boxWidth() const { return width_; }
    double boxHeight() const { return height_; }

    std::function<void(const PickerEvent&)> onValueSelected;
    std::string id;

  private:
    struct Column {
        std::vector<std::string> labels;
        std::shared_ptr<Container> clip;
        GroupRef strip;
        std::vector<std::shared_ptr<Text>> texts;
        std::size_t selected = 0;
        // Drag state.
        bool dragging = false;
        int touchId = -1;
        double touchY0 = 0, stripY0 = 0, lastY = 0, lastT = 0, prevY = 0, prevT = 0;
        transition::Handle tween = 0;
    };
    bool handle(std::size_t column, const TouchEvent& e);
    void settle(std::size_t column, std::size_t index, bool animated, bool notify);
    void paintSelection(Column& c);
    double stripYFor(std::size_t index) const;

    std::vector<Column> columns_;
    double rowHeight_;
    int visibleRows_;
    Color fontColor_, selectedColor_;
};

std::shared_ptr<PickerWheel> newPickerWheel(const PickerWheelOptions& o);

}  // namespace engine::widget
