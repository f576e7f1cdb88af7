#pragma once

// Draws one tutorial row of the guide: completion mark, title, description, the "Required"
// pill while a required tutorial is open, and the forward arrow.

#include "engine/display/DisplayObject.h"
#include "models/TutorialModel.h"

namespace ui::guide::ListItem {

// row: the row's group, (0, 0) at its top-left corner.
void build(const engine::GroupRef& row, const TutorialModel& tutorial, double width, double height);

inline constexpr double kTitleTop = 40;
inline constexpr double kBottomMargin = 30;

}  // namespace ui::guide::ListItem
