#include "ui/common/AddressSelector/AddressItem.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Paints.h"

namespace ui {

namespace {
const char* const kRowGrey = "#F7F7F7";
const char* const kAddressGrey = "#666666";
}  // namespace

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
        name_ = engine::display::newText(title, {"system-bold", 30});
        trimText(*name_, width - 100);
        name_->setAnchor(0, 0.5);
        name_->setPosition(25, 35);
        insert(name_);
    }
    address_ = engine::display::newText(model_.to_string(), {"system", 30}, width - 100);
    if (named) {
        address_->setAnchor(0, 0);
        address_->setPosition(25, 60);
    } else {
        address_->setAnchor(0, 0.5);
        address_->setPosition(25, 50);
    }
    insert(address_);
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
    AddressItem* self = this;
    circle->addTapListener([self](const engine::TapEvent&) {
        if (self->editAction_) self->editAction_(*self);
        return true;
    });
    insert(edit);
    diselect();
}

void AddressItem::select() {
    selected_ = true;
    box_->setFill(brandFill());
    if (name_) name_->setColor(1, 1, 1);
    address_->setColor(1, 1, 1);
}

void AddressItem::diselect() {
    selected_ = false;
    box_->setFill(engine::Paint::solid(hexColor(kRowGrey)));
    if (name_) name_->setColor(0, 0, 0);
    const engine::Color grey = hexColor(kAddressGrey);
    address_->setColor(grey.r, grey.g, grey.b);
}

}  // namespace ui
