/*
 * Builds columns of labels and turns each one by moving its strip up and down inside a clipping
 * container. Row i is in the middle band when the strip's y is -i x rowHeight_, and drags, taps,
 * flicks and selectValue all rest on that mapping. handle moves the strip while the finger is
 * down; settle then fixes the chosen row, recolours the labels and brings the strip to rest. Only
 * choices made by touch reach onValueSelected.
 */
#include "engine/widget/PickerWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Runtime.h"

namespace engine::widget {

namespace {
constexpr double kTapSlop = 10;
constexpr double kSettleMs = 180;
constexpr double kFlickMs = 120;  // how far ahead a flick's speed carries the wheel

std::shared_ptr<RectShape> box(double w, double h, const Color& c) {
    auto r = display::newRect(w, h);
    r->setAnchor(0, 0);
    r->setFill(Paint::solid(c));
    return r;
}
}  // namespace

PickerWheel::PickerWheel(const PickerWheelOptions& o)
    : onValueSelected(o.onValueSelected),
      id(o.id),
      rowHeight_(std::max(1.0, o.rowHeight)),
      visibleRows_(std::max(1, o.visibleRows)),
      fontColor_(o.fontColor),
      selectedColor_(o.selectedFontColor) {
    name = o.id.empty() ? "pickerWheel" : o.id;
    width_ = o.width;
    height_ = rowHeight_ * visibleRows_;
    Group::insert(children_.size(), box(width_, height_, o.backgroundColor));

    double fixed = 0;
    std::size_t shared = 0;
    // Columns without a positive width split what the fixed ones leave: in a 480 wide wheel with
    // widths 200, 0 and 0, the last two get 140 each.
    for (const auto& c : o.columns) c.width > 0 ? void(fixed += c.width) : void(++shared);
    const double share = shared ? std::max(0.0, width_ - fixed) / static_cast<double>(shared) : 0;
    const int mid = visibleRows_ / 2;

    double x = 0;
    columns_.resize(o.columns.size());
    for (std::size_t ci = 0; ci < o.columns.size(); ++ci) {
        const PickerColumn& column = o.columns[ci];
        Column& c = columns_[ci];
        const double w = column.width > 0 ? column.width : share;
        c.labels = column.labels;
        c.clip = display::newContainer(w, height_);
        c.clip->setAnchor(0, 0);
        c.clip->setX(x);
        c.clip->name = "pickerColumn";
        auto hit = box(w, height_, {0, 0, 0, 1});
        hit->setAlpha(0);
        hit->setHitTestable(true);  // the whole column takes touches, labels or not
        c.clip->insert(hit);
        c.strip = Group::create();
        c.clip->insert(c.strip);
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            auto t = display::newText(c.labels[i], o.font);
            // Labels start mid rows down, so label 0 is in the band with the strip at 0. With 5
            // rows of 44, label 3 is centred at 242, and a strip at -132 brings it to 110, the
            // middle of the band from 88 to 132.
            const double ty = (mid + static_cast<double>(i)) * rowHeight_ + rowHeight_ / 2;
            if (column.align == "left") {
                t->setAnchor(0, 0.5);
                t->setPosition(10, ty);
            } else if (column.align == "right") {
                t->setAnchor(1, 0.5);
                t->setPosition(w - 10, ty);
            } else {
                t->setPosition(w / 2, ty);
            }
            c.strip->insert(t);
            c.texts.push_back(t);
        }
        Group::insert(children_.size(), c.clip);
        c.clip->accessRole = AccessRole::None;
        c.clip->addTouchListener([this, ci](const TouchEvent& e) { return handle(ci, e); });
        x += w;
        settle(ci, column.startIndex, false, false);
    }
    // The middle band.
    for (double ly : {mid * rowHeight_, (mid + 1) * rowHeight_ - 1}) {
        auto line = box(width_, 1, o.lineColor);
        line->setY(ly);
        Group::insert(children_.size(), line);
    }

    double px = 0, py = 0;
    if (o.left) px = *o.left;
    if (o.top) py = *o.top;
    if (o.x) px = *o.x - width_ / 2;
    if (o.y) py = *o.y - height_ / 2;
    setPosition(px, py);
}

std::shared_ptr<PickerWheel> newPickerWheel(const PickerWheelOptions& o) {
    return std::make_shared<PickerWheel>(o);
}

std::vector<PickerValue> PickerWheel::getValues() const {
    std::vector<PickerValue> out;
    for (const Column& c : columns_)
        out.push_back({c.selected, c.selected < c.labels.size() ? c.labels[c.selected] : ""});
    return out;
}

double PickerWheel::stripYFor(std::size_t index) const {
    return -static_cast<double>(index) * rowHeight_;
}

void PickerWheel::paintSelection(Column& c) {
    for (std::size_t i = 0; i < c.texts.size(); ++i) {
        const Color& col = i == c.selected ? selectedColor_ : fontColor_;
        c.texts[i]->setColor(col.r, col.g, col.b, col.a);
    }
}

// Runs no callback. An unknown column is ignored, and settle limits the index to the last label.
void PickerWheel::selectValue(std::size_t column, std::size_t index, bool animated) {
    if (column >= columns_.size()) return;
    settle(column, index, animated, false);
}

void PickerWheel::settle(std::size_t ci, std::size_t index, bool animated, bool notify) {
    Column& c = columns_[ci];
    // The empty case is kept apart because size() - 1 would wrap around on an unsigned zero.
    c.selected = c.labels.empty() ? 0 : std::min(index, c.labels.size() - 1);
    paintSelection(c);
    // The old tween has to go first, or it would keep pulling the strip away from the new row.
    transition::cancel(c.tween);
    c.tween = 0;
    const double y = stripYFor(c.selected);
    if (animated && Runtime::exists()) {
        transition::Params p;
        p.time = kSettleMs;
        p.y = y;
        p.easing = easing::outQuad;
        c.tween = transition::to(c.strip, p);
    } else {
        c.strip->setY(y);
    }
    // Runs even if the same row was chosen again. The new row is already stored, though the strip
    // may still be turning, and the reference keeps the wheel alive if the handler removes it.
    if (notify && onValueSelected) {
        auto keep = ref();
        onValueSelected({ci, getValues()[ci], this});
    }
}

bool PickerWheel::handle(std::size_t ci, const TouchEvent& e) {
    Column& c = columns_[ci];
    if (e.phase == TouchPhase::Began) {
        transition::cancel(c.tween);
        c.tween = 0;
        c.dragging = true;
        c.touchId = e.id;
        c.touchY0 = e.y;
        c.stripY0 = c.strip->y();
        c.prevY = c.lastY = e.y;
        c.prevT = c.lastT = e.time;
        Runtime::current().touches().setFocus(c.clip.get(), e.id);
        return true;
    }
    if (!c.dragging || e.id != c.touchId) return false;
    const double lowest = c.labels.empty() ? 0 : stripYFor(c.labels.size() - 1);
    if (e.phase == TouchPhase::Moved) {
        c.strip->setY(std::clamp(c.stripY0 + e.y - c.touchY0, lowest, 0.0));
        c.prevY = c.lastY;
        c.prevT = c.lastT;
        c.lastY = e.y;
        c.lastT = e.time;
        return true;
    }
    c.dragging = false;
    if (e.phase == TouchPhase::Cancelled) {
        // The drag moved only the strip, not the selected row, so a cancelled touch turns the
        // column back to that row.
        settle(ci, c.selected, true, false);
        return true;
    }
    if (std::abs(e.y - c.touchY0) <= kTapSlop) {
        // A tap: turn the tapped label into the band.
        const double localY = c.clip->contentToLocal({e.x, e.y}).y;
        const auto offset = static_cast<long>(std::floor(localY / rowHeight_)) -
                            static_cast<long>(visibleRows_ / 2);
        // With 5 rows of 44, a tap at local y 190 is on row 4, two below the band, so a selected
        // row 3 becomes 5. A target before the first label stops at 0 here; settle limits one past
        // the last.
        const long target = std::max(0L, static_cast<long>(c.selected) + offset);
        settle(ci, static_cast<std::size_t>(target), true, true);
        return true;
    }
    const double dt = c.lastT - c.prevT;
    // The speed counts only if the last move came less than 100 ms before the lift. With the strip
    // at -100 and a speed of -0.5, the projection is -160, and 160 / 44 rounds to row 4. The clamp
    // to 0 keeps the rounded row from being negative before the unsigned cast.
    const double speed = dt > 0 && e.time - c.lastT < 100 ? (c.lastY - c.prevY) / dt : 0;
    const double projected = std::clamp(c.strip->y() + speed * kFlickMs, lowest, 0.0);
    settle(ci, static_cast<std::size_t>(std::lround(-projected / rowHeight_)), true, true);
    return true;
}

}  // namespace engine::widget
