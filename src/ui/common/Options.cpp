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
    return std::any_cast<OptionSetter>(&it->second);
}

std::optional<double> numberArg(const nlohmann::json& args, std::size_t i) {
    if (!args.is_array() || i >= args.size() || !args[i].is_number()) return std::nullopt;
    return args[i].get<double>();
}

}  // namespace ui
