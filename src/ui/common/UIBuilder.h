#pragma once

// The fluent builder screens lay out their display objects with. A builder keeps a cursor (the
// current object) in a tree that starts at a root: add operations insert a child under the
// cursor and move onto it, setters change the cursor's object, and goto operations move it.
// The builder owns nothing; the display tree does. Misuse throws engine::UsageError.
//
// Tags, texts and option names are JSON values so that a wrong kind of value (a number where a
// tag belongs) fails with the builder's message instead of being converted silently.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Consts.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Paint.h"
#include "engine/display/Text.h"
#include "ui/common/Options.h"

namespace ui {

class UIBuilder;
// A view that builds into a builder's tree (`inject`).
using ViewModule = std::function<void(UIBuilder&, const nlohmann::json& params)>;

// {"font": name, "size": n}, the record form of a FONT entry for addText's options record.
nlohmann::json fontRecord(const FontStyle& f);

class UIBuilder {
  public:
    UIBuilder() = default;

    // Cursor and tags.
    UIBuilder& setRoot(const engine::ObjectRef& root);
    UIBuilder& gotoRoot();
    UIBuilder& gotoParent();
    UIBuilder& gotoObject(const nlohmann::json& tag);
    UIBuilder& jumpTo(const engine::ObjectRef& obj);
    UIBuilder& setObject(const engine::ObjectRef& obj);
    engine::ObjectRef getCurrentObject() const { return curr_; }
    UIBuilder& setTag(const nlohmann::json& tag);
    engine::ObjectRef getObjectByTag(const std::string& tag) const;
    template <class T>
    std::shared_ptr<T> getObjectByTag(const std::string& tag) const {
        return std::dynamic_pointer_cast<T>(getObjectByTag(tag));
    }
    void mergeTags(const UIBuilder& other);
    const std::map<std::string, engine::ObjectRef>& tags() const { return tags_; }
    UIBuilder& toTable(std::vector<engine::ObjectRef>* list);
    UIBuilder& inject(const ViewModule& view, const nlohmann::json& params = {});
    UIBuilder getLocalInstance() const { return UIBuilder(); }

    // Adding objects (each becomes the current object).
    UIBuilder& addGroup();
    UIBuilder& addImage(const std::string& path, const std::string& baseDir = "");
    UIBuilder& addText(const nlohmann::json& optionsOrText);
    UIBuilder& addText(const nlohmann::json& text, const FontStyle& font);
    UIBuilder& addText(const nlohmann::json& text, const std::string& font, double size,
                       std::optional<double> width = std::nullopt,
                       std::optional<double> height = std::nullopt,
                       std::optional<std::string> align = std::nullopt);
    UIBuilder& addText(const nlohmann::json& text, const engine::FontSpec& font,
                       std::optional<double> width = std::nullopt,
                       std::optional<double> height = std::nullopt,
                       std::optional<std::string> align = std::nullopt);
    UIBuilder& add(const engine::ObjectRef& obj);
    UIBuilder& addRect(std::optional<double> width, std::optional<double> height);
    UIBuilder& addRoundedRect(double width, double height, double radius);
    UIBuilder& addCircle(double radius);
    UIBuilder& addPolygon(const std::vector<double>& vertices);

    // Changing the current object.
    UIBuilder& position(double x, double y);
    UIBuilder& anchor(double ax, double ay);
    UIBuilder& rotation(double degrees);
    UIBuilder& scale(double factor);
    UIBuilder& scaleX(double factor);
    UIBuilder& scaleY(double factor);
    UIBuilder& alpha(double a);
    UIBuilder& isVisible(bool visible);
    UIBuilder& fill(const engine::Paint& paint);
    UIBuilder& fill(const nlohmann::json& paintRecord);  // null = no fill
    UIBuilder& fillColor(double r, double g, double b, double a = 1);
    UIBuilder& fillColor(const engine::Color& c) { return fillColor(c.r, c.g, c.b, c.a); }
    UIBuilder& fillColorRGB(const nlohmann::json& hex, std::optional<double> alpha = std::nullopt);
    UIBuilder& strokeWidth(double w);
    UIBuilder& strokeColor(double r, double g, double b, double a = 1);
    UIBuilder& strokeColorRGB(const nlohmann::json& hex,
                              std::optional<double> alpha = std::nullopt);
    UIBuilder& text(const nlohmann::json& value);
    UIBuilder& textSize(double size);
    UIBuilder& textColor(double r, double g, double b, double a = 1);
    UIBuilder& textColor(const engine::Color& c) { return textColor(c.r, c.g, c.b, c.a); }
    UIBuilder& textColorRGB(const nlohmann::json& hex, std::optional<double> alpha = std::nullopt);
    UIBuilder& onTap(const std::function<bool(const engine::TapEvent&)>& action);
    UIBuilder& onTap(const std::function<void()>& action);
    template <class... Args>
    UIBuilder& option(const nlohmann::json& name, Args&&... values) {
        return optionWithArgs(name, OptionArgs{optionValue(std::forward<Args>(values))...});
    }
    UIBuilder& optionWithArgs(const nlohmann::json& name, const OptionArgs& args);
    UIBuilder& removeChildren();
    UIBuilder& fitX(double width);
    UIBuilder& fitY(double height);
    UIBuilder& fitXY(double width, double height);
    UIBuilder& fitTextX(double width);
    UIBuilder& fitTextY(double height);
    UIBuilder& trimText(double width = 0, double height = 0);

    // The builder's own colour parser: "#RRGGBB" or "0xRRGGBB" only, anything else is black.
    static engine::Color parseColor(const nlohmann::json& hex, std::optional<double> alpha);

    // Fonts never shrink below this in fitTextX / fitTextY.
    static constexpr double kMinFontSize = 1;
    static constexpr int kTrimSteps = 20000;

  private:
    void checkRoot() const;
    engine::DisplayObject& current() const;
    UIBuilder& insertChild(const engine::ObjectRef& child);

    engine::ObjectRef root_;
    engine::ObjectRef curr_;
    std::map<std::string, engine::ObjectRef> tags_;
};

}  // namespace ui
