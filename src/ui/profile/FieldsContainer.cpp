/*
 * Stacks input fields vertically and rebuilds the separators between them. A change in a field's
 * content reaches update() through the callback set in add(); update() positions the fields afresh
 * and then runs the owner's action, which can already read the new total height.
 */
#include "ui/profile/FieldsContainer.h"

#include "engine/display/Shapes.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"

std::shared_ptr<FieldsContainer> FieldsContainer::create() {
    auto c = std::make_shared<FieldsContainer>();
    c->name = "FieldsContainer";
    return c;
}

void FieldsContainer::add(const std::shared_ptr<InputField>& field) {
    fields_.push_back(field);
    insert(field);
    // This takes the field's single change slot, so setting another action on the field later
    // would stop the restacking.
    field->setOnChange([this] { update(); });
    update();
}

void FieldsContainer::update() {
    // A field's change during the stacking (none today) would only ask again.
    if (updating_) return;
    updating_ = true;
    for (auto& bar : bars_) bar->removeSelf();
    bars_.clear();
    const ui::ScreenMetrics s = ui::screen();
    double y = 0;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (i > 0) {
            auto bar = engine::display::newRect(s.screenWidth, kGap);
            bar->setAnchor(0, 0);
            // Bars are children of the container, so -x() undoes its offset: with the container at
            // x 65 and the field at x 0, the bar starts at -65.
            bar->setPosition(-fields_[i]->x() - x(), y);
            bar->setFill(engine::Paint::solid(ui::palette().profileGap));
            insert(bar);
            bars_.push_back(bar);
            y += kGap;
        }
        fields_[i]->setY(y);
        y += fields_[i]->getHeight();
    }
    updating_ = false;
    if (onUpdate_) onUpdate_();
}

double FieldsContainer::getHeight() const {
    if (fields_.empty()) return 0;
    return fields_.back()->y() + fields_.back()->getHeight();
}

void FieldsContainer::resetAll() {
    // Each setValue ends in update() through the field's change action, so the stack is rebuilt
    // once per field.
    for (auto& f : fields_) f->setValue(std::nullopt);
}
