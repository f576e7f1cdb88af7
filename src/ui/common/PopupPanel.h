#pragma once

// The panel both toolkit popups share: a white rounded card with a head in the brand paint
// (rounded at the top, square at the bottom), a title and a tick button.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"

namespace ui {

struct PopupPanel {
    engine::GroupRef group;  // centred on its origin
    std::shared_ptr<engine::Text> title;
    std::shared_ptr<engine::widget::Button> tick;
    double width = 0, height = 0;
};

// alignLeft: the title 30 in from the left edge, else centred; titleY is the title's centre
// from the panel's top.
PopupPanel buildPopupPanel(double width, double height, double headHeight, const std::string& title,
                           bool alignLeft, double titleY, std::function<void()> onTick);

}  // namespace ui
