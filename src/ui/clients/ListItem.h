#pragma once

// One row of the clients list, over the order box: a bar in the client's status colour at the
// left edge (green while active, red when suspended), the full name (cut with "..." to the
// row's width less 150), "Frequency: " and "Brand: " lines, the status text in its colour,
// and at the bottom right, from right to left, the add-order, text and call buttons.

#include <functional>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Paint.h"
#include "models/ClientModel.h"
#include "ui/common/SimpleList.h"

namespace ui::clients::ListItem {

struct Actions {
    std::function<void(const ClientModel&)> addOrder, text, call;
};

void build(const engine::GroupRef& row, const ClientModel& client, RowSize size,
           const Actions& actions);

// #5DCA60 for status 0, #DA4E5F for status 1 (and, so that a row always has a bar, for any
// other value).
engine::Color statusColor(const ClientModel& client);

}  // namespace ui::clients::ListItem
