#pragma once

// Private to the engine: draws native fields and the alert on screen the way a phone shows them.
// Headless shots draw both; the window draws the alert the same way over its real editors.
#include <QPainter>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/system/Device.h"

namespace engine::native {

struct Alert;

void paintFields(QPainter& painter, const Device& device);

// Where the parts of an alert go, in content coordinates: the card centred on the screen, the
// title and message wrapped inside it, the buttons side by side at its bottom right (first
// button leftmost) or stacked when their labels do not fit on one row.
struct AlertLayout {
    Rect screen;  // the visible area, dimmed behind the card
    Rect card;
    Rect title;
    Rect message;  // empty without a message
    std::vector<Rect> buttons;
    bool stacked = false;
};
AlertLayout layoutAlert(const Alert& alert, const Device& device);

// Paints the alert on screen (if any) in device pixels. ringButton > 0 rings that button
// (1-based), as the keyboard's focus does.
void paintAlert(QPainter& painter, const Device& device, int ringButton = 0);

}  // namespace engine::native
