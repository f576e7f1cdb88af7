#pragma once

// The profile's fields stacked one under another, 5 points apart, with a light grey bar in
// each gap. Every change of a field stacks them again and tells the update action.

#include <functional>
#include <memory>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "ui/profile/InputField.h"

class FieldsContainer : public engine::Group {
  public:
    static std::shared_ptr<FieldsContainer> create();

    // Places the field under the previous one.
    void add(const std::shared_ptr<InputField>& field);
    void update();
    void setOnUpdateCallback(std::function<void()> action) { onUpdate_ = std::move(action); }
    // The bottom of the last field.
    double getHeight() const;
    // Every field back to its hint.
    void resetAll();

    const std::vector<std::shared_ptr<InputField>>& fields() const { return fields_; }

    static constexpr double kGap = 5;

  private:
    std::vector<std::shared_ptr<InputField>> fields_;
    std::vector<engine::ObjectRef> bars_;
    std::function<void()> onUpdate_;
    bool updating_ = false;
};
