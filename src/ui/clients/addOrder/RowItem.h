#pragma once

// A labelled value of the add-order screen: the title, under it the value (wrapped at the
// screen's width less 220), an edit button at the right when the row has an action, and a thin
// grey line 35 under the value. Its origin is the row's top-left corner.
//
//   auto row = RowItem::create("Pick-up", "Select a pick-up date & time", [] { ... });
//   row->setText("Today, Monday 9-10am");  // blue
//   row->clear();                          // the placeholder, light grey

#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"

namespace addOrder {

class RowItem : public engine::Group {
  public:
    using Action = std::function<void()>;
    static std::shared_ptr<RowItem> create(const std::string& title, const std::string& placeholder,
                                           Action edit = nullptr);

    void clear();
    // An empty text clears.
    void setText(const std::string& text);
    // Where the bottom line is, from the row's top.
    double getHeight() const;

    const engine::Text& valueText() const { return *value_; }
    bool showsPlaceholder() const { return placeholderShown_; }
    engine::widget::Button* editButton() const { return edit_.get(); }

  private:
    void placeLine();

    std::string placeholder_;
    std::shared_ptr<engine::Text> title_, value_;
    std::shared_ptr<engine::RectShape> line_;
    std::shared_ptr<engine::widget::Button> edit_;
    bool placeholderShown_ = true;
};

}  // namespace addOrder
