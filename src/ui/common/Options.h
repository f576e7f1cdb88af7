#pragma once

// Options a component accepts after it was built. Each is a setter stored on the display object
// under "setopt_" + the option name; the builder's `option` calls it with the further values as
// a JSON array.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObject.h"

namespace ui {

using OptionSetter = std::function<void(const nlohmann::json& args)>;

void setOption(engine::DisplayObject& obj, const std::string& name, OptionSetter setter);
// The setter, or nullptr when the object has none of that name.
const OptionSetter* findOption(const engine::DisplayObject& obj, const std::string& name);

// args[i] as a number, or nothing when absent or not a number.
std::optional<double> numberArg(const nlohmann::json& args, std::size_t i);

}  // namespace ui
