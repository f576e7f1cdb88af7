/*
 * Builds a tree of display objects through chained calls that share a root, a cursor and a map of
 * tags. setRoot comes first and puts the cursor on the root; each add call inserts into the group
 * under the cursor and moves the cursor to the new object, which the changing and fitting calls
 * then work on. To add a sibling, the chain first goes back with gotoParent, gotoRoot or
 * gotoObject. Misuse, such as a missing root or an object of the wrong kind, throws UsageError.
 */
#include "ui/common/UIBuilder.h"

#include <cctype>

#include "engine/core/AsciiText.h"
#include "engine/core/UsageError.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Options.h"
#include "ui/common/Paints.h"
#include "ui/common/TypeScale.h"

namespace ui {

using engine::UsageError;
using nlohmann::json;

namespace {

// A number shown as text the way the app joins numbers into texts.
std::string textOf(const json& v) {
    // Strings pass unchanged and integers keep all their digits. Other numbers get 14 significant
    // digits, which hides binary rounding: 0.1 + 0.2 gives "0.3", and 3.0 gives "3". Callers check
    // that the value is a string or a number.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<long long>());
    if (v.is_number_unsigned()) return std::to_string(v.get<unsigned long long>());
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14g", v.get<double>());
    return buf;
}

// Takes a font as a name, as {"font": ..., "size": ...} or as a pair like ["system-bold", 28].
// Whatever is missing or of the wrong type keeps the builder's font name or the fallback size, so
// {"size": 40} changes the size alone.
engine::FontSpec fontFrom(const json& f, double fallbackSize) {
    engine::FontSpec chosen{type().builderText.name, fallbackSize};
    if (f.is_string()) {
        chosen.name = f.get<std::string>();
    } else if (f.is_object()) {
        if (f.contains("font") && f["font"].is_string()) chosen.name = f["font"].get<std::string>();
        if (f.contains("size") && f["size"].is_number()) chosen.size = f["size"].get<double>();
    } else if (f.is_array() && !f.empty() && f[0].is_string()) {
        chosen.name = f[0].get<std::string>();
        if (f.size() > 1 && f[1].is_number()) chosen.size = f[1].get<double>();
    }
    return chosen;
}

// A value of the wrong type counts as missing and gives the default.
double num(const json& record, const char* key, double dflt = 0) {
    auto it = record.find(key);
    return it != record.end() && it->is_number() ? it->get<double>() : dflt;
}

engine::Text& asText(engine::DisplayObject& o) {
    auto* t = dynamic_cast<engine::Text*>(&o);
    if (!t) throw UsageError("Invalid object");
    return *t;
}

engine::Shape& asShape(engine::DisplayObject& o) {
    auto* s = dynamic_cast<engine::Shape*>(&o);
    if (!s) throw UsageError("Invalid object");
    return *s;
}

}  // namespace

// The keys are those fontFrom reads from an object, so a FontStyle can travel inside addText's
// options.
json fontRecord(const FontStyle& f) {
    return {{"font", f.font}, {"size", f.size}};
}

// Reads "0x" or "#" followed by exactly six hex digits: "#FF8000" gives red 1, green 128 / 255 =
// 0.502 and blue 0. Any other input gives black with the requested alpha instead of throwing.
engine::Color UIBuilder::parseColor(const json& hex, std::optional<double> alpha) {
    const double a = alpha.value_or(1);
    const engine::Color black{0, 0, 0, a};
    const std::string s = hex.is_string() ? hex.get<std::string>() : "";
    std::size_t prefix = 0;
    if (s.rfind("0x", 0) == 0)
        prefix = 2;
    else if (s.rfind("#", 0) == 0)
        prefix = 1;
    else
        return black;
    // The length is checked before the digits are read, so the indexes below stay inside the
    // string; a short form like "#fff" ends as black.
    if (s.size() - prefix != 6) return black;
    double c[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = engine::text::hexDigitValue(s[prefix + 2 * i]);
        const int lo = engine::text::hexDigitValue(s[prefix + 2 * i + 1]);
        if (hi < 0 || lo < 0) return black;
        c[i] = (hi * 16 + lo) / 255.0;
    }
    return {c[0], c[1], c[2], a};
}

void UIBuilder::checkRoot() const {
    if (!root_) throw UsageError("Chain has no root object");
}

// The cursor is checked apart from the root, since setObject can leave it empty while a root is
// set.
engine::DisplayObject& UIBuilder::current() const {
    if (!curr_) throw UsageError("Invalid object");
    return *curr_;
}

// ---- cursor and tags ----

UIBuilder& UIBuilder::setRoot(const engine::ObjectRef& root) {
    // A new root also moves the cursor, but the tags set earlier stay in the map.
    if (!root) throw UsageError("Invalid root container");
    root_ = root;
    curr_ = root;
    return *this;
}

UIBuilder& UIBuilder::gotoRoot() {
    checkRoot();
    curr_ = root_;
    return *this;
}

UIBuilder& UIBuilder::gotoParent() {
    checkRoot();
    // The root may have a parent of its own in the scene, so it is compared by identity: the chain
    // must not climb out of its own tree.
    if (curr_ == root_ || !curr_ || !curr_->parent())
        throw UsageError("Pointer can't go behind root object");
    curr_ = curr_->parent()->ref();
    return *this;
}

// A failed look-up throws before the cursor moves, so the builder still points where it did.
UIBuilder& UIBuilder::gotoObject(const json& tag) {
    if (!tag.is_string()) throw UsageError("Invalid tag");
    auto it = tags_.find(tag.get<std::string>());
    if (it == tags_.end() || !it->second) throw UsageError("Object doesn't exist");
    curr_ = it->second;
    return *this;
}

// Unlike setObject, this needs no root and refuses null; the object may lie outside the root's
// tree.
UIBuilder& UIBuilder::jumpTo(const engine::ObjectRef& obj) {
    if (!obj) throw UsageError("Invalid object");
    curr_ = obj;
    return *this;
}

// Null is accepted here: the cursor is then empty, and the next call that needs a current object
// throws.
UIBuilder& UIBuilder::setObject(const engine::ObjectRef& obj) {
    checkRoot();
    curr_ = obj;
    return *this;
}

UIBuilder& UIBuilder::setTag(const json& tag) {
    checkRoot();
    if (!tag.is_string()) throw UsageError("Invalid object tag");
    // Using a tag again points it at the newer object.
    tags_[tag.get<std::string>()] = curr_;
    return *this;
}

// An unknown tag gives null here, where gotoObject throws.
engine::ObjectRef UIBuilder::getObjectByTag(const std::string& tag) const {
    auto it = tags_.find(tag);
    return it == tags_.end() ? nullptr : it->second;
}

void UIBuilder::mergeTags(const UIBuilder& other) {
    // Where both builders have a tag, the other's object wins; this builder's root and cursor stay
    // as they are.
    for (const auto& [tag, obj] : other.tags_) tags_[tag] = obj;
}

UIBuilder& UIBuilder::toTable(std::vector<engine::ObjectRef>* list) {
    checkRoot();
    if (!list) throw UsageError("Invalid table");
    // The object is appended, so one list can gather objects from several chains.
    list->push_back(curr_);
    return *this;
}

UIBuilder& UIBuilder::inject(const ViewModule& view, const json& params) {
    checkRoot();
    if (!view) throw UsageError("Invalid View");
    // The view works on this same builder: its tags land in this map, and the cursor stays
    // wherever the view leaves it.
    view(*this, params);
    return *this;
}

// ---- adding ----

UIBuilder& UIBuilder::insertChild(const engine::ObjectRef& child) {
    // The cursor moves only after the insertion, so addGroup followed by addRect puts the
    // rectangle inside the group, while a second addRect straight after throws because a rectangle
    // holds no children.
    auto* group = dynamic_cast<engine::Group*>(&current());
    if (!group) throw UsageError("Invalid object. Only Display Groups can contain children");
    group->insert(child);
    curr_ = child;
    return *this;
}

UIBuilder& UIBuilder::addGroup() {
    checkRoot();
    return insertChild(engine::display::newGroup());
}

UIBuilder& UIBuilder::addImage(const std::string& path, const std::string& baseDir) {
    checkRoot();
    auto image = engine::display::newImage(path, baseDir);
    // A missing image stops the chain here, before anything is inserted.
    if (!image) throw UsageError("Image not found");
    return insertChild(image);
}

UIBuilder& UIBuilder::addText(const json& optionsOrText) {
    checkRoot();
    if (optionsOrText.is_null()) throw UsageError("Invalid text");
    // A plain string or number goes to the overload that takes a font, which also rejects other
    // types.
    if (!optionsOrText.is_object()) return addText(optionsOrText, type().builderText);
    const json& o = optionsOrText;
    auto t = o.find("text");
    if (t == o.end() || !(t->is_string() || t->is_number())) throw UsageError("Invalid text");
    double size = num(o, "fontSize", type().builderText.size);
    engine::FontSpec font = fontFrom(o.value("font", json()), size);
    // A numeric fontSize beats the size inside font: fontSize 30 with a font of size 40 gives 30.
    // Without fontSize the font's own size holds, and with neither the builder's default does.
    if (o.contains("fontSize") && o["fontSize"].is_number()) font.size = size;
    auto text = engine::display::newText(textOf(*t), font, num(o, "width"), num(o, "height"),
                                         o.value("align", std::string("left")));
    text->setPosition(num(o, "x"), num(o, "y"));
    return insertChild(text);
}

UIBuilder& UIBuilder::addText(const json& text, const FontStyle& font) {
    // Goes through the options form, so the text check and the font reading stay in one place.
    return addText(json{{"text", text}, {"font", fontRecord(font)}});
}

UIBuilder& UIBuilder::addText(const json& text, const std::string& font, double size,
                              std::optional<double> width, std::optional<double> height,
                              std::optional<std::string> align) {
    return addText(text, engine::FontSpec{.name = font, .size = size}, width, height, align);
}

UIBuilder& UIBuilder::addText(const json& text, const engine::FontSpec& font,
                              std::optional<double> width, std::optional<double> height,
                              std::optional<std::string> align) {
    checkRoot();
    if (!(text.is_string() || text.is_number())) throw UsageError("Invalid text");
    // An omitted width or height is passed as 0, as in the options form.
    auto t = engine::display::newText(textOf(text), font, width.value_or(0), height.value_or(0),
                                      align.value_or("left"));
    return insertChild(t);
}

UIBuilder& UIBuilder::add(const engine::ObjectRef& obj) {
    checkRoot();
    if (!obj) throw UsageError("Invalid object");
    return insertChild(obj);
}

UIBuilder& UIBuilder::addRect(std::optional<double> width, std::optional<double> height) {
    checkRoot();
    // The sizes are optional so that a missing one is reported instead of becoming a shape of some
    // default size.
    if (!width || !height) throw UsageError("Invalid width or height");
    return insertChild(engine::display::newRect(*width, *height));
}

UIBuilder& UIBuilder::addRoundedRect(double width, double height, double radius) {
    checkRoot();
    return insertChild(engine::display::newRoundedRect(width, height, radius));
}

UIBuilder& UIBuilder::addCircle(double radius) {
    checkRoot();
    return insertChild(engine::display::newCircle(radius));
}

UIBuilder& UIBuilder::addPolygon(const std::vector<double>& vertices) {
    checkRoot();
    return insertChild(engine::display::newPolygon(vertices));
}

// ---- changing the current object ----

UIBuilder& UIBuilder::position(double x, double y) {
    checkRoot();
    current().setPosition(x, y);
    return *this;
}
UIBuilder& UIBuilder::anchor(double ax, double ay) {
    checkRoot();
    current().setAnchor(ax, ay);
    return *this;
}
UIBuilder& UIBuilder::rotation(double degrees) {
    checkRoot();
    current().setRotation(degrees);
    return *this;
}
UIBuilder& UIBuilder::scale(double factor) {
    checkRoot();
    current().setScale(factor);
    return *this;
}
UIBuilder& UIBuilder::scaleX(double factor) {
    checkRoot();
    current().setXScale(factor);
    return *this;
}
UIBuilder& UIBuilder::scaleY(double factor) {
    checkRoot();
    current().setYScale(factor);
    return *this;
}
UIBuilder& UIBuilder::alpha(double a) {
    checkRoot();
    current().setAlpha(a);
    return *this;
}
UIBuilder& UIBuilder::isVisible(bool visible) {
    checkRoot();
    current().setVisible(visible);
    return *this;
}

UIBuilder& UIBuilder::fill(const engine::Paint& paint) {
    checkRoot();
    // A current object that is no shape, such as a text or a group, throws here.
    asShape(current()).setFill(paint);
    return *this;
}
UIBuilder& UIBuilder::fill(const json& paintRecord) {
    return fill(toPaint(paintRecord));
}
UIBuilder& UIBuilder::fillColor(double r, double g, double b, double a) {
    checkRoot();
    asShape(current()).setFillColor(r, g, b, a);
    return *this;
}
UIBuilder& UIBuilder::fillColorRGB(const json& hex, std::optional<double> alpha) {
    // A malformed colour string is no error: parseColor turns it into black, which is then
    // applied.
    const engine::Color c = parseColor(hex, alpha);
    return fillColor(c.r, c.g, c.b, c.a);
}
UIBuilder& UIBuilder::strokeWidth(double w) {
    checkRoot();
    asShape(current()).setStrokeWidth(w);
    return *this;
}
UIBuilder& UIBuilder::strokeColor(double r, double g, double b, double a) {
    checkRoot();
    asShape(current()).setStrokeColor(r, g, b, a);
    return *this;
}
UIBuilder& UIBuilder::strokeColorRGB(const json& hex, std::optional<double> alpha) {
    const engine::Color c = parseColor(hex, alpha);
    return strokeColor(c.r, c.g, c.b, c.a);
}

UIBuilder& UIBuilder::text(const json& value) {
    checkRoot();
    if (!(value.is_string() || value.is_number())) throw UsageError("Invalid text");
    asText(current()).setText(textOf(value));
    return *this;
}
UIBuilder& UIBuilder::textSize(double size) {
    checkRoot();
    asText(current()).setFontSize(size);
    return *this;
}
UIBuilder& UIBuilder::textColor(double r, double g, double b, double a) {
    checkRoot();
    asText(current()).setColor(r, g, b, a);
    return *this;
}
UIBuilder& UIBuilder::textColorRGB(const json& hex, std::optional<double> alpha) {
    const engine::Color c = parseColor(hex, alpha);
    return textColor(c.r, c.g, c.b, c.a);
}

UIBuilder& UIBuilder::onTap(const std::function<bool(const engine::TapEvent&)>& action) {
    checkRoot();
    // An empty function is refused now, while the chain is being built; otherwise it would fail
    // only at the first tap.
    if (!action) throw UsageError("Invalid action");
    current().addTapListener(action);
    return *this;
}
UIBuilder& UIBuilder::onTap(const std::function<void()>& action) {
    checkRoot();
    if (!action) throw UsageError("Invalid action");
    // This form has no result of its own, so the wrapper returns true for every tap; use the other
    // overload when the handler must decide.
    current().addTapListener([action](const engine::TapEvent&) {
        action();
        return true;
    });
    return *this;
}

UIBuilder& UIBuilder::optionWithArgs(const json& name, const OptionArgs& args) {
    checkRoot();
    if (!name.is_string()) throw UsageError("'option' must be string");
    const std::string n = name.get<std::string>();
    const OptionSetter* setter = findOption(current(), n);
    // An option not found for this object and one whose setter is empty end in the same error,
    // which names the option.
    if (!setter || !*setter) throw UsageError("Object doesn't contain option: " + n);
    (*setter)(args);
    return *this;
}

UIBuilder& UIBuilder::removeChildren() {
    checkRoot();
    auto* group = dynamic_cast<engine::Group*>(&current());
    // Child 0 is removed until none is left, since the children behind it move down each time. The
    // cursor stays on the emptied group, and tags of removed children remain in the map.
    if (!group) throw UsageError("Invalid object. Only Display Groups can contain children");
    while (group->numChildren() > 0) group->child(0)->removeSelf();
    return *this;
}

// ---- fitting ----

UIBuilder& UIBuilder::fitX(double width) {
    checkRoot();
    auto& o = current();
    const double w = o.contentWidth();
    // One factor serves both axes, so the proportions hold: an unscaled object 200 wide fitted to
    // 100 gets 0.5. An object without width is left alone, as the division has no meaning for it.
    if (w > 0) o.setScale(width / w);
    return *this;
}

UIBuilder& UIBuilder::fitY(double height) {
    checkRoot();
    auto& o = current();
    const double h = o.contentHeight();
    if (h > 0) o.setScale(height / h);
    return *this;
}

UIBuilder& UIBuilder::fitXY(double width, double height) {
    checkRoot();
    auto& o = current();
    const double w = o.contentWidth(), h = o.contentHeight();
    if (w <= 0 || h <= 0) return *this;
    // The target is the smaller of the allowed width and the width at which the height just fits.
    // An unscaled 400 by 200 object in a 300 by 100 box gives min(300, 100 * 2) = 200, so the
    // scale is 0.5 and the result 200 by 100.
    const double target = std::min(width, height * (w / h));
    o.setScale(target / w);
    return *this;
}

// Without a root there is no current object to fit; it is then a no-op.
UIBuilder& UIBuilder::fitTextX(double width) {
    if (!curr_) return *this;
    // The font shrinks one point at a time and stops before going below kMinFontSize, so a long
    // text can still be too wide at the end. A text that already fits is not enlarged.
    auto& t = asText(*curr_);
    while (t.contentWidth() > width && t.size() - 1 >= kMinFontSize) t.setFontSize(t.size() - 1);
    return *this;
}

UIBuilder& UIBuilder::fitTextY(double height) {
    checkRoot();
    // Works like fitTextX on the height, but a missing root throws here.
    auto& t = asText(current());
    while (t.contentHeight() > height && t.size() - 1 >= kMinFontSize) t.setFontSize(t.size() - 1);
    return *this;
}

UIBuilder& UIBuilder::trimText(double width, double height) {
    checkRoot();
    auto& t = asText(current());
    // work holds the text without the dots, so each step shortens the words and not the "..."
    // added the step before.
    std::string work = t.text();
    auto pass = [&](auto tooBig) {
        // Each pass has its own limit of kTrimSteps and also ends when no words are left, so the
        // text may still be too big afterwards. A text that fits from the start gets no dots.
        for (int step = 0; step < kTrimSteps && tooBig() && !work.empty(); ++step) {
            dropLastCharacter(work);
            t.setText(work + "...");
        }
    };
    // A limit of 0 or less switches its pass off. The height pass goes on from what the width pass
    // left in work.
    if (width > 0) pass([&] { return t.contentWidth() > width; });
    if (height > 0) pass([&] { return t.contentHeight() > height; });
    return *this;
}

}  // namespace ui
