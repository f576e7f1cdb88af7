/*
 * Turns the app's JSON colour lists and gradient records into engine colours and paints, with
 * defaults standing in for missing parts, and builds gradient records that toPaint can read back.
 */
#include "ui/common/Paints.h"

#include "core/Consts.h"
#include "core/Utils.h"

namespace ui {

engine::Color toColor(const nlohmann::json& c) {
    engine::Color out;  // opaque black
    if (!c.is_array() || c.size() < 3) return out;
    auto at = [&](std::size_t i, double dflt) {
        // A missing or non-numeric component takes its default, so [1, 0.5, 0] gets alpha 1.
        // Numbers pass through unclamped.
        return i < c.size() && c[i].is_number() ? c[i].get<double>() : dflt;
    };
    return {at(0, 0), at(1, 0), at(2, 0), at(3, 1)};
}

engine::Paint toPaint(const nlohmann::json& record) {
    if (record.is_array()) return engine::Paint::solid(toColor(record));
    if (!record.is_object() || record.value("type", "") != "gradient") return engine::Paint::none();
    const engine::Color from = toColor(record.value("color1", nlohmann::json()));
    const engine::Color to = toColor(record.value("color2", nlohmann::json()));
    // A const json may only be indexed by a key it has, so contains is asked first.
    const auto& dir = record.contains("direction") ? record["direction"] : nlohmann::json("down");
    if (dir.is_number()) return engine::Paint::gradient(from, to, dir.get<double>());
    return engine::Paint::gradient(from, to, dir.is_string() ? dir.get<std::string>() : "down");
}

nlohmann::json gradientRecord(const nlohmann::json& color1, const nlohmann::json& color2,
                              const nlohmann::json& direction) {
    return {{"type", "gradient"}, {"color1", color1}, {"color2", color2}, {"direction", direction}};
}

engine::Paint brandFill() {
    return toPaint(brandPaint);
}

engine::Color hexColor(std::string_view hex, double alpha) {
    const auto c = Utils::getRGBcolor(hex, alpha);
    // Too few components give black at the alpha asked for, where toColor would give opaque black.
    if (c.size() < 3) return {0, 0, 0, alpha};
    return {c[0], c[1], c[2], c.size() > 3 ? c[3] : alpha};
}

}  // namespace ui
