#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"

namespace engine::widget {

using ButtonHandler = std::function<void(const TouchEvent&)>;

// Colours of the two looks: at rest and while the finger is on the button.
struct ColorPair {
    Color normal{1, 1, 1, 1};
    Color over{1, 1, 1, 1};
};
struct PaintPair {
    Paint normal = Paint::solid({1, 1, 1, 1});
    Paint over = Paint::solid({0.8, 0.8, 0.8, 1});
};

struct LabelOptions {
    std::string label;  // empty: no label
    ColorPair labelColor{{0, 0, 0, 1}, {0, 0, 0, 0.67}};
    FontSpec font{"system", 27};
    bool emboss = false;  // a faint lighter copy one unit below the label
    double labelXOffset = 0, labelYOffset = 0;
};

// Where the button goes: left/top place its box's edges, x/y its centre (they win).
struct Placement {
    std::optional<double> left, top, x, y;
};

struct ButtonHandlers {
    ButtonHandler onPress;    // the touch began
    ButtonHandler onRelease;  // it ended with the finger on the button
    ButtonHandler onEvent;    // every phase
};

struct ImageButtonOptions : Placement, LabelOptions, ButtonHandlers {
    std::string defaultFile;
    // Empty: the default file with "OVER" before ".png". The same file as the default (or an
    // over file that cannot be read) gives no pressed look.
    std::string overFile;
    std::string baseDir;                  // empty: the image base directory
    std::optional<double> width, height;  // scales the images to this size
    std::string id;
};

enum class ButtonShape { Rect, RoundedRect, None };

struct ShapeButtonOptions : Placement, LabelOptions, ButtonHandlers {
    ButtonShape shape = ButtonShape::RoundedRect;
    double width = 200, height = 60, cornerRadius = 10;
    PaintPair fillColor;
    double strokeWidth = 0;
    ColorPair strokeColor{{0, 0, 0, 1}, {0, 0, 0, 1}};
    std::string id;
};

// A label without a shape; its measured box (with some padding) takes the touches.
struct LabelButtonOptions : Placement, LabelOptions, ButtonHandlers {
    double padding = 8;
    std::string id;
};

// A button: a group holding its look at rest, its pressed look and an optional label, centred on
// the group's origin. A touch that begins on it takes its focus; the pressed look shows while the
// finger is on the button, and onRelease runs only when the finger is lifted on it. A disabled
// button gets no events and lets touches through.
class Button : public Group {
  public:
    Button() = default;

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Whether the pressed look shows now.
    bool isShowingOver() const { return showingOver_; }
    bool hasOverLook() const;

    void setLabel(const std::string& text);
    std::string getLabel() const;
    const std::shared_ptr<Text>& labelText() const { return label_; }

    ButtonHandler onPress, onRelease, onEvent;
    std::string id;

    // Building blocks for the factories.
    void setLooks(ObjectRef normal, ObjectRef over);
    void setLabelLook(const LabelOptions& o);
    void setShapeColors(const PaintPair& fill, const ColorPair& stroke);
    void place(const Placement& p);
    void listen();

  private:
    bool handle(const TouchEvent& e);
    bool isOver(double x, double y) const;
    void showOver(bool over);
    void cancelPress();

    ObjectRef normal_, over_;
    std::shared_ptr<Text> label_, emboss_;
    ColorPair labelColor_;
    std::optional<PaintPair> shapeFill_;
    ColorPair shapeStroke_;
    bool enabled_ = true, pressed_ = false, showingOver_ = false;
    int touchId_ = -1;
};

// "a/b.png" -> "a/bOVER.png" ("a/b@3x.png" -> "a/bOVER@3x.png").
std::string overFileFor(const std::string& defaultFile);

std::shared_ptr<Button> newImageButton(const ImageButtonOptions& o);
std::shared_ptr<Button> newShapeButton(const ShapeButtonOptions& o);
std::shared_ptr<Button> newLabelButton(const LabelButtonOptions& o);

}  // namespace engine::widget
