#pragma once

// One dashboard tile: the brand-coloured box, the tile's image button, its label and, for a
// positive counter, a white badge with the count. A vertical drag that starts on the tile
// scrolls the dashboard instead of opening the tile.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/widget/ScrollView.h"

namespace DashButton {

// Radius of the count's badge: 15 per digit of max(count, 10).
double badgeRadius(long count);

engine::GroupRef create(const std::shared_ptr<engine::widget::ScrollView>& scrollView,
                        const std::string& imageName, const std::string& label, long counter,
                        std::function<void()> action);

}  // namespace DashButton
