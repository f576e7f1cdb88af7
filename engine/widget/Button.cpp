/*
 * Builds buttons from images, shapes or plain text and runs their press cycle. Each factory puts
 * in the looks first and the label over them, then wires the handlers and places the result. A
 * touch that begins on the button takes focus, so its moves and its end come back to handle() even
 * from outside; showOver() switches the look as the finger leaves and returns. Ending, cancelling
 * and disabling a press all go through cancelPress(), which returns the button to rest.
 */
#include "engine/widget/Button.h"

#include "engine/core/Log.h"
#include "engine/display/Image.h"
#include "engine/runtime/Runtime.h"

namespace engine::widget {

namespace {

// Null when no runtime exists; callers then go on without touch focus.
TouchDispatcher* touches() {
    return Runtime::exists() ? &Runtime::current().touches() : nullptr;
}

void setTextColor(Text& t, const Color& c) {
    t.setColor(c.r, c.g, c.b, c.a);
}

// The image scaled to the requested size (one side given keeps the proportions).
void fitImage(Image& img, std::optional<double> w, std::optional<double> h) {
    const double iw = img.width(), ih = img.height();
    // The scales divide by these sizes, so an image without a size is left as it is.
    if (iw <= 0 || ih <= 0) return;
    if (w && h)
        img.setScale(*w / iw, *h / ih);
    else if (w)
        img.setScale(*w / iw);
    else if (h)
        img.setScale(*h / ih);
}

}  // namespace

std::string overFileFor(const std::string& file) {
    const std::string ext = ".png";
    if (file.size() < ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0)
        return file;
    std::size_t cut = file.size() - ext.size();
    // Keep a resolution suffix ("@3x") next to the extension.
    const std::size_t at = file.rfind('@');
    const std::size_t slash = file.find_last_of('/');
    // The suffix counts only as "@", one character and "x" right before the extension, and only in
    // the file name, not in a folder's.
    if (at != std::string::npos && (slash == std::string::npos || at > slash) && at + 3 == cut &&
        file[at + 2] == 'x')
        cut = at;
    return file.substr(0, cut) + "OVER" + file.substr(cut);
}

void Button::setLooks(ObjectRef normal, ObjectRef over) {
    normal_ = std::move(normal);
    over_ = std::move(over);
    if (normal_) Group::insert(children_.size(), normal_);
    if (over_) {
        over_->setVisible(false);
        Group::insert(children_.size(), over_);
    }
}

void Button::setShapeColors(const PaintPair& fill, const ColorPair& stroke) {
    // Having a value here is what tells showOver() to recolour the shape; image and label buttons
    // leave it unset.
    shapeFill_ = fill;
    shapeStroke_ = stroke;
}

void Button::setLabelLook(const LabelOptions& o) {
    // Without a label no text object is made, so a later setLabel() has nothing to change.
    if (o.label.empty()) return;
    labelColor_ = o.labelColor;
    if (o.emboss) {
        // A faint white copy one unit further along y, inserted before the label so that the label
        // is drawn over it.
        emboss_ = display::newText(o.label, o.font);
        emboss_->setColor(1, 1, 1, 0.35);
        emboss_->setPosition(o.labelXOffset, o.labelYOffset + 1);
        Group::insert(children_.size(), emboss_);
    }
    label_ = display::newText(o.label, o.font);
    setTextColor(*label_, labelColor_.normal);
    label_->setPosition(o.labelXOffset, o.labelYOffset);
    Group::insert(children_.size(), label_);
}

void Button::place(const Placement& p) {
    const Rect b = localBounds();
    double x = this->x(), y = this->y();
    // left and top place the edge of the bounds, not the origin: with bounds that start at -50,
    // left = 20 gives x = 70. When x or y is given too, it wins.
    if (p.left) x = *p.left - b.x;
    if (p.top) y = *p.top - b.y;
    if (p.x) x = *p.x;
    if (p.y) y = *p.y;
    setPosition(x, y);
}

void Button::listen() {
    addTouchListener([this](const TouchEvent& e) { return handle(e); });
}

bool Button::hasOverLook() const {
    return over_ != nullptr || shapeFill_.has_value() || label_ != nullptr;
}

void Button::setLabel(const std::string& text) {
    if (label_) label_->setText(text);
    if (emboss_) emboss_->setText(text);
}

std::string Button::getLabel() const {
    return label_ ? label_->text() : std::string();
}

void Button::showOver(bool over) {
    showingOver_ = over;
    if (over_) {
        // The normal look is hidden only when there is an over look to take its place.
        if (normal_) normal_->setVisible(!over);
        over_->setVisible(over);
    }
    // The cast below relies on isShape(). The invisible box of a label-only button is a shape too,
    // but has no fill pair and so keeps its look.
    if (shapeFill_ && normal_ && normal_->isShape()) {
        auto& s = static_cast<Shape&>(*normal_);
        s.setFill(over ? shapeFill_->over : shapeFill_->normal);
        const Color& c = over ? shapeStroke_.over : shapeStroke_.normal;
        s.setStrokeColor(c.r, c.g, c.b, c.a);
    }
    if (label_) setTextColor(*label_, over ? labelColor_.over : labelColor_.normal);
}

bool Button::isOver(double x, double y) const {
    const Point p = contentToLocal({x, y});
    // The minimum touch target counts as well, so a press that began in the margin around a small
    // button can also be released there.
    return localBounds().contains(p) || inTouchTarget(p);
}

void Button::cancelPress() {
    pressed_ = false;
    // Focus is released only while this button still holds it; a handler may have passed it to
    // another object, which must keep it.
    if (touchId_ >= 0)
        if (auto* t = touches(); t && t->focus(touchId_) == this) t->setFocus(nullptr, touchId_);
    touchId_ = -1;
    showOver(false);
}

void Button::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A press under way is dropped without calling onRelease or onEvent.
    if (!enabled) cancelPress();
}

bool Button::handle(const TouchEvent& in) {
    if (!enabled_) return false;
    TouchEvent e = in;
    e.target = this;
    auto keep = ref();  // a handler may remove the button
    if (e.phase == TouchPhase::Began) {
        pressed_ = true;
        touchId_ = e.id;
        // Without focus, a finger that slid off the button would send its end elsewhere and leave
        // the button pressed.
        if (auto* t = touches()) t->setFocus(this, e.id);
        showOver(true);
        if (onPress) onPress(e);
        if (onEvent) onEvent(e);
        return true;
    }
    // Touches that began elsewhere, and the rest of a press already cancelled, are left to other
    // listeners.
    if (!pressed_ || e.id != touchId_) return false;
    if (e.phase == TouchPhase::Moved) {
        showOver(isOver(e.x, e.y));
        if (onEvent) onEvent(e);
    } else if (e.phase == TouchPhase::Ended) {
        const bool over = isOver(e.x, e.y);
        // The press is cleared before the handlers run, so they find the button at rest and may
        // disable or remove it. onRelease needs the finger to lift over the button; onEvent hears
        // of the end either way.
        cancelPress();
        if (over && onRelease) onRelease(e);
        if (onEvent) onEvent(e);
    } else if (e.phase == TouchPhase::Cancelled) {
        cancelPress();
        if (onEvent) onEvent(e);
    }
    return true;
}

namespace {
void wire(Button& b, const ButtonHandlers& h, const std::string& id) {
    b.onPress = h.onPress;
    b.onRelease = h.onRelease;
    b.onEvent = h.onEvent;
    b.id = id;
    b.name = id.empty() ? "button" : id;
    b.listen();
}
}  // namespace

std::shared_ptr<Button> newImageButton(const ImageButtonOptions& o) {
    auto b = std::make_shared<Button>();
    auto normal = display::newImage(o.defaultFile, o.baseDir);
    // The button is still made, with its label alone if it has one.
    if (!normal) log::line("Button image missing: " + o.defaultFile);
    const std::string overPath = o.overFile.empty() ? overFileFor(o.defaultFile) : o.overFile;
    std::shared_ptr<Image> over;
    // An over image is tried only beside a normal one and under a different name. If it does not
    // load, a press changes just the label's colour.
    if (normal && overPath != o.defaultFile) over = display::newImage(overPath, o.baseDir);
    if (normal) fitImage(*normal, o.width, o.height);
    if (over) fitImage(*over, o.width, o.height);
    b->setLooks(normal, over);
    b->setLabelLook(o);
    wire(*b, o, o.id);
    b->place(o);
    return b;
}

std::shared_ptr<Button> newShapeButton(const ShapeButtonOptions& o) {
    auto b = std::make_shared<Button>();
    std::shared_ptr<Shape> shape;
    if (o.shape == ButtonShape::Rect)
        shape = display::newRect(o.width, o.height);
    else if (o.shape == ButtonShape::RoundedRect)
        shape = display::newRoundedRect(o.width, o.height, o.cornerRadius);
    if (shape) {
        shape->setFill(o.fillColor.normal);
        shape->setStrokeWidth(o.strokeWidth);
        const Color& c = o.strokeColor.normal;
        shape->setStrokeColor(c.r, c.g, c.b, c.a);
        b->setLooks(shape, nullptr);
        b->setShapeColors(o.fillColor, o.strokeColor);
    } else {
        // Label only: an invisible box of the button's size takes the touches.
        auto hit = display::newRect(o.width, o.height);
        hit->setAlpha(0);
        // Hit testing skips objects at alpha 0 unless they are marked hit-testable.
        hit->setHitTestable(true);
        b->setLooks(hit, nullptr);
    }
    b->setLabelLook(o);
    wire(*b, o, o.id);
    b->place(o);
    return b;
}

std::shared_ptr<Button> newLabelButton(const LabelButtonOptions& o) {
    auto b = std::make_shared<Button>();
    b->setLabelLook(o);
    if (const auto& t = b->labelText()) {
        // Text of 100 x 20 with padding 8 gets a box of 116 x 36, centred where the label is and
        // inserted at index 0, behind it.
        auto hit = display::newRect(t->width() + 2 * o.padding, t->height() + 2 * o.padding);
        hit->setPosition(o.labelXOffset, o.labelYOffset);
        hit->setAlpha(0);
        hit->setHitTestable(true);
        b->Group::insert(0, hit);
    }
    wire(*b, o, o.id);
    b->place(o);
    return b;
}

}  // namespace engine::widget
