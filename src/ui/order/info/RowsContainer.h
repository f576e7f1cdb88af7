#pragma once

// The titled rows of the info tab, stacked from y 0: each row's title right-aligned ending at
// the title pivot (30 points, black, wrapped at 200), its content object at the content pivot,
// and a separator line 20 points above the row's bottom. A row is as tall as the larger of its
// stored height and its title's height plus 40.
//
// Example: rows of heights 80 and 120 put the second row's top at 80 and getHeight() at 200;
// onItemHeightChanged(first, 150) moves the second row to 150.

#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Text.h"

namespace ui::info {

class RowsContainer : public engine::Group {
  public:
    // Pivots are x positions in the container (the tab uses -160 and -120).
    static std::shared_ptr<RowsContainer> create(double titlePivot, double contentPivot);
    RowsContainer(double titlePivot, double contentPivot)
        : titlePivot_(titlePivot), contentPivot_(contentPivot) {}

    void addItem(const std::string& tag, const std::string& title, const engine::ObjectRef& content,
                 double height);
    void onItemHeightChanged(const std::string& tag, double height);
    void onItemHeightChangedByIndex(std::size_t index, double height);
    // The content of the first row with the tag, or nullptr.
    engine::ObjectRef getItem(const std::string& tag) const;
    // The top of a row (by tag), or -1.
    double rowTop(const std::string& tag) const;
    double getHeight() const;
    void clearAll();

  private:
    struct Row {
        std::string tag;
        engine::GroupRef group;
        std::shared_ptr<engine::Text> title;
        engine::ObjectRef content;
        engine::ObjectRef line;
        double storedHeight = 0;
        double top = 0, height = 0;
    };
    void layoutFrom(std::size_t index);

    double titlePivot_, contentPivot_;
    std::vector<Row> rows_;
};

}  // namespace ui::info
