/*
 * Lays out one address row and switches its look between chosen and not chosen. The build measures
 * the text first, since the row's height, the box and the edit button's centre all follow from it.
 * A tap on the edit circle goes to the action set by the owner; selection is only recorded and
 * painted here, so keeping a single row chosen is the owner's task.
 */
#include "ui/common/AddressSelector/AddressItem.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Paints.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace ui {

std::shared_ptr<AddressItem> AddressItem::create(const AddressModel& address, double width) {
    auto row = std::make_shared<AddressItem>(address);
    row->build(width);
    return row;
}

AddressItem::AddressItem(AddressModel address) : model_(std::move(address)) {
    name = "AddressItem";
}

void AddressItem::build(double width) {
    box_ = engine::display::newRoundedRect(width, 100, 10);
    box_->setAnchor(0, 0);
    insert(box_);

    const std::string title = model_.name().value_or("");
    const bool named = !title.empty();
    if (named) {
        name_ = engine::display::newText(title, type().addressName);
        trimText(*name_, width - 100);
        name_->setAnchor(0, 0.5);
        name_->setPosition(25, 35);
        insert(name_);
    }
    address_ = engine::display::newText(model_.to_string(), type().addressLine, width - 100);
    // With a name above it the address hangs from y 60 and grows downwards; alone it is centred on
    // y 50, the middle of a row of the least height.
    if (named) {
        address_->setAnchor(0, 0);
        address_->setPosition(25, 60);
    } else {
        address_->setAnchor(0, 0.5);
        address_->setPosition(25, 50);
    }
    insert(address_);
    // Works for both anchors. A named row's text 50 high ends at 60 + 50 = 110, giving a height of
    // 120; an unnamed one 40 high ends at 50 + 20 = 70, so the minimum of 100 holds.
    const double textBottom = address_->y() + address_->height() * (1 - address_->anchorY());
    height_ = std::max(100.0, textBottom + 10);
    box_->setSize(width, height_);

    auto edit = engine::Group::create();
    edit->name = "addressEdit";
    auto circle = engine::display::newCircle(25);
    circle->setFill(brandFill());
    circle->setAlpha(0.5);
    edit->insert(circle);
    if (auto pencil = engine::display::newImage("images/pencil_white.png")) {
        adjustImage(pencil.get(), 25, 25);
        edit->insert(pencil);
    }
    edit->setPosition(width - 45, height_ / 2);
    circle->setMinTouchSize(CElements::kMinTouchTarget);
    // Said as what it does to which address (the row itself chooses it).
    circle->accessName = "Edit " + (named ? title : model_.to_string());
    // A plain pointer, because the row owns the circle and thereby this listener; a shared one
    // would form a cycle that keeps the row alive.
    AddressItem* self = this;
    circle->addTapListener([self](const engine::TapEvent&) {
        if (self->editAction_) self->editAction_(*self);
        return true;
    });
    insert(edit);
    // Gives the box and texts their first colours, so it must follow their creation.
    diselect();
}

void AddressItem::select() {
    selected_ = true;
    box_->setFill(brandFill());
    // An unnamed row has no name text.
    if (name_) name_->setColor(palette().text.addressChosen);
    address_->setColor(palette().text.addressChosen);
}

void AddressItem::diselect() {
    selected_ = false;
    box_->setFill(engine::Paint::solid(palette().addressRow));
    if (name_) name_->setColor(palette().text.addressName);
    address_->setColor(palette().text.addressLine);
}

}  // namespace ui
