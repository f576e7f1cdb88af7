#pragma once

// Options a component accepts after it was built. Each is a setter stored on the display object
// under "setopt_" + the option name; the builder's `option` calls it with the further values.
// Values travel as std::any: numbers as double, texts as std::string, anything else (a
// std::function, a JSON value) as it was given.

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace ui {

using OptionArgs = std::vector<std::any>;
using OptionSetter = std::function<void(const OptionArgs& args)>;

void setOption(engine::DisplayObject& obj, const std::string& name, OptionSetter setter);
// The setter, or nullptr when the object has none of that name.
const OptionSetter* findOption(const engine::DisplayObject& obj, const std::string& name);

template <class T>
std::any optionValue(T&& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_arithmetic_v<D> && !std::is_same_v<D, bool>)
        return static_cast<double>(v);
    else if constexpr (std::is_convertible_v<D, std::string> && !std::is_same_v<D, std::nullptr_t>)
        return std::string(v);
    else
        return D(std::forward<T>(v));
}

// args[i] as a number or as T; nothing when absent or of another kind.
std::optional<double> numberArg(const OptionArgs& args, std::size_t i);
template <class T>
const T* argAs(const OptionArgs& args, std::size_t i) {
    return i < args.size() ? std::any_cast<T>(&args[i]) : nullptr;
}

}  // namespace ui
