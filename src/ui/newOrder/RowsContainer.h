#pragma once

// Titled rows of the new-order screen: a title at the left, right-aligned to the title pivot,
// and content at the right, each row above a separator line. A row is as tall as its content
// says, and at least its title plus 40; when a row's height changes the rows from it down are
// laid out again and the parent (a stack) is told.
//
// Options (through UIBuilder::option): "textItem" (tag, title) adds a TextItem row;
// "customItem" (tag, title, object) adds a row of an object that offers its height.

#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Text.h"
#include "ui/common/Layout.h"

namespace newOrder {

class RowsContainer : public engine::Group, public ui::Measured {
  public:
    // Pivots are x positions in the container.
    static std::shared_ptr<RowsContainer> create(double titlePivot, double contentPivot,
                                                 double centre);

    void textItem(const std::string& tag, const std::string& title);
    void customItem(const std::string& tag, const std::string& title,
                    const engine::ObjectRef& object);
    // The content of the first row with that tag.
    engine::ObjectRef getItem(const std::string& tag) const;
    template <class T>
    std::shared_ptr<T> getItem(const std::string& tag) const {
        return std::dynamic_pointer_cast<T>(getItem(tag));
    }
    void onItemHeightChanged(const std::string& tag, double height);
    void onItemHeightChangedByIndex(std::size_t index, double height);
    void onItemHeightChangedByObject(const engine::DisplayObject* object, double height);
    // The bottom of the last row; 0 without rows.
    double getHeight() const override;
    void clearAll();

    static constexpr double kFirstTop = 30;

  private:
    struct Row {
        std::string tag;
        std::string title;
        engine::ObjectRef content;
        double height = 0;
        double top = 0;
        engine::GroupRef group;
        engine::GroupRef titleGraphics;
    };
    void addRow(Row row, double contentX);
    void layFrom(std::size_t index);
    void tellParent();

    double titlePivot_ = 0, contentPivot_ = 0, centre_ = 0;
    std::vector<Row> rows_;
};

}  // namespace newOrder
