#pragma once

// The coloured bar across the top of a screen, with the screen's title. It has no back button;
// screens place one over its left end and change the title through top_txt.

#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Text.h"

namespace ui {

class TopBar : public engine::Group {
  public:
    std::shared_ptr<engine::Text> top_txt;
};

namespace topbar {
// Builds the bar, inserts it into parent and returns it.
std::shared_ptr<TopBar> create(const engine::GroupRef& parent, const std::string& title = "");
}  // namespace topbar

}  // namespace ui
