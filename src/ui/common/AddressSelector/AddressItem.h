#pragma once

// One saved address in the address selector: its name in bold (when it has one, cut to fit),
// the one-line address under it, and a round edit button at the right. Selected, the row takes
// the brand paint and white text.

#include <functional>
#include <memory>

#include "engine/display/DisplayObject.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "models/AddressModel.h"

namespace ui {

class AddressItem : public engine::Group {
  public:
    using RowAction = std::function<void(AddressItem& row)>;

    static std::shared_ptr<AddressItem> create(const AddressModel& address, double width);
    explicit AddressItem(AddressModel address);

    // A tap on the pencil.
    void setEditAction(RowAction action) { editAction_ = std::move(action); }
    void select();
    void diselect();
    bool isSelected() const { return selected_; }
    // The larger of 100 and the address text's bottom + 10.
    double getHeight() const { return height_; }
    const AddressModel& model() const { return model_; }
    engine::Text* nameText() const { return name_.get(); }
    engine::Text& addressText() const { return *address_; }

  private:
    void build(double width);

    AddressModel model_;
    RowAction editAction_;
    bool selected_ = false;
    double height_ = 100;
    std::shared_ptr<engine::RoundedRectShape> box_;
    std::shared_ptr<engine::Text> name_, address_;
};

}  // namespace ui
