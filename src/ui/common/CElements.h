#pragma once

// One constructor per widget that recurs across screens. Each builds a fresh element and gives
// it back unplaced unless noted; callers position it (usually through UIBuilder::add).

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObject.h"
#include "engine/native/NativeField.h"

namespace ui::CElements {

using Action = std::function<void()>;
using InputListener = std::function<void(const engine::InputEvent&)>;

// Paint records (see Paints.h): usable as the fill of any shape.
nlohmann::json getLoginGradient();
nlohmann::json getStartupPaint();

// The image and, right of it, "Cancel " and the site's word for an order. Dims while pressed.
engine::GroupRef getCancelOrderButton(Action action);

// Native single-line fields, created off-screen.
std::shared_ptr<engine::NativeField> getChangerInputField(
    const std::string& align = "center",
    std::function<void(const engine::InputEvent&)> onSubmit = nullptr);
std::shared_ptr<engine::NativeField> getLoginEmailField(InputListener listener);
std::shared_ptr<engine::NativeField> getLoginPassField(InputListener listener);

// Where freshly made native fields wait until their screen places them.
inline constexpr double kOffScreen = -10000;

}  // namespace ui::CElements
