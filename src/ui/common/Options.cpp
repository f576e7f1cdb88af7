/*
 * Keeps option setters in a display object's userData under a prefixed key, so setting a name
 * again replaces its earlier setter.
 */
#include "ui/common/Options.h"

namespace ui {

namespace {
std::string key(const std::string& name) {
    return "setopt_" + name;
}
}  // namespace

void setOption(engine::DisplayObject& obj, const std::string& name, OptionSetter setter) {
    obj.userData[key(name)] = std::move(setter);
}

const OptionSetter* findOption(const engine::DisplayObject& obj, const std::string& name) {
    auto it = obj.userData.find(key(name));
    if (it == obj.userData.end()) return nullptr;
    // The pointer form of any_cast yields nullptr for a value of another type instead of throwing.
    return std::any_cast<OptionSetter>(&it->second);
}

std::optional<double> numberArg(const OptionArgs& args, std::size_t i) {
    if (const double* d = argAs<double>(args, i)) return *d;
    return std::nullopt;
}

}  // namespace ui
