/*
 * Scrolls a repeating row of labels by moving one group, strip_, under a fixed ring. offset_ is
 * the master value: moveTo() places the strip from it, showItems() builds the texts near the band,
 * and centredItem() rounds it to an item. A touch drags through moveTo(), its end starts glide(),
 * and settled() reports the item if it differs from settledItem_. setData() and setIndex() update
 * settledItem_ themselves, which is why they report nothing.
 */
#include "ui/availability/HorizontalScroller.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/display/Shapes.h"
#include "engine/runtime/Runtime.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace {

constexpr double kRingRadius = 48;

// Division rounding down, where C++ rounds towards zero: -1 / 12 gives 0 with a remainder, so it
// becomes -1, the turn before the start; -12 / 12 is exact and stays -1.
long floorDiv(long a, long b) {
    long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

std::shared_ptr<HorizontalScroller> HorizontalScroller::create(double spacing, double width) {
    auto s = std::make_shared<HorizontalScroller>(spacing, width);
    HorizontalScroller* self = s.get();
    auto band = engine::display::newRect(width, kHeight);
    band->setAnchor(0, 0);
    band->setFill(engine::Paint::solid(ui::palette().stripBand));
    band->name = "stripBand";
    s->insert(band);
    auto ring = engine::display::newCircle(kRingRadius);
    ring->setFillColor(ui::palette().clear);
    ring->setStrokeWidth(4);
    ring->setStrokeColor(ui::palette().stripRing);
    ring->setPosition(width / 2, kHeight / 2);
    s->insert(ring);
    s->strip_ = engine::Group::create();
    s->strip_->setPosition(width / 2, kHeight / 2);
    s->insert(s->strip_);
    s->accessRole = engine::AccessRole::None;  // dragged only: its labels read as texts
    s->addTouchListener([self](const engine::TouchEvent& e) { return self->onTouch(e); });
    return s;
}

// Offsets are divided by the spacing, so zero or a negative value is replaced by 100.
HorizontalScroller::HorizontalScroller(double spacing, double width)
    : Container(width, kHeight), spacing_(spacing > 0 ? spacing : 100), width_(width) {
    name = "HorizontalScroller";
    setAnchor(0, 0);
}

HorizontalScroller::~HorizontalScroller() {
    stopGlide();
}

// % keeps the sign of k, hence the second step: with 12 labels, item -1 gives -1, then 11, the
// last label. The labels must not be empty, or this divides by zero.
const std::string& HorizontalScroller::labelOf(long k) const {
    const long n = static_cast<long>(labels_.size());
    return labels_[static_cast<std::size_t>(((k % n) + n) % n)];
}

// Dragging left makes the offset negative and the item positive: at spacing 100, offset -120 gives
// item 1. Halves round away from zero, so -250 gives item 3.
long HorizontalScroller::centredItem() const {
    return std::lround(-offset_ / spacing_);
}

engine::Text* HorizontalScroller::itemText(long k) const {
    auto it = items_.find(k);
    return it == items_.end() ? nullptr : it->second.get();
}

void HorizontalScroller::setData(std::vector<std::string> labels) {
    labels_ = std::move(labels);
    // The old texts must go before moveTo(), because showItems() skips items that already have a
    // text and would leave old labels standing.
    for (auto& [k, t] : items_) t->removeSelf();
    items_.clear();
    stopGlide();
    dragStart_.reset();
    moveTo(0);
    settledItem_ = 0;
}

void HorizontalScroller::setIndex(int index) {
    const long n = static_cast<long>(labels_.size());
    if (n == 0 || index < 1 || index > n) return;
    stopGlide();
    // Stays in the current turn: with 12 labels and item 14 centred (turn 1), index 1 leads to
    // item 12, not back to item 0.
    const long item = getCycleIndex() * n + (index - 1);
    moveTo(-spacing_ * static_cast<double>(item));
    settledItem_ = item;
}

HorizontalScroller::Value HorizontalScroller::getValue() const {
    if (labels_.empty()) return {};
    const long n = static_cast<long>(labels_.size());
    const long k = centredItem();
    return {static_cast<int>(((k % n) + n) % n) + 1, labelOf(k)};
}

int HorizontalScroller::getCycleIndex() const {
    if (labels_.empty()) return 0;
    return static_cast<int>(floorDiv(centredItem(), static_cast<long>(labels_.size())));
}

void HorizontalScroller::moveTo(double offset) {
    offset_ = offset;
    strip_->setX(width_ / 2 + offset_);
    showItems();
}

// Keeps texts just for the items near the band, however far the strip is dragged. With width 600,
// spacing 100 and offset 0, first is -4 and last is 4, so nine texts exist; those that fall
// outside are removed and missing ones are added.
void HorizontalScroller::showItems() {
    if (labels_.empty()) return;
    // Items whose centre lies within one spacing of the band's ends.
    const long first = static_cast<long>(std::floor((-offset_ - width_ / 2) / spacing_)) - 1;
    const long last = static_cast<long>(std::ceil((-offset_ + width_ / 2) / spacing_)) + 1;
    for (auto it = items_.begin(); it != items_.end();) {
        if (it->first < first || it->first > last) {
            it->second->removeSelf();
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
    for (long k = first; k <= last; ++k) {
        if (items_.count(k)) continue;
        auto t = engine::display::newText(labelOf(k), ui::type().stripLabel);
        t->setPosition(spacing_ * static_cast<double>(k), 0);
        strip_->insert(t);
        items_[k] = t;
    }
    highlight();
}

void HorizontalScroller::highlight() {
    const long centre = centredItem();
    const ui::Palette& p = ui::palette();
    for (auto& [k, t] : items_) {
        if (k == centre) {
            t->setColor(p.text.stripCentre);
            t->setFont(ui::type().stripCentre);
        } else {
            t->setColor(p.text.stripLabel);
            t->setFont(ui::type().stripLabel);
        }
    }
}

void HorizontalScroller::glide() {
    const double target = -spacing_ * static_cast<double>(centredItem());
    stopGlide();
    if (!engine::hasLoop()) {
        moveTo(target);
        settled();
        return;
    }
    // offset_ takes the final value at once while the strip is still moving, so getValue() already
    // gives the coming choice. The target is at most half a spacing away, so the spare items at
    // each end cover the band during the glide.
    offset_ = target;
    showItems();
    engine::transition::Params p;
    p.time = kGlideMs;
    p.x = width_ / 2 + target;
    glide_ = engine::transition::to(strip_, p);
    // The strip has settled when the glide is over; a timer (not the tween's end) says so, so
    // that whoever waits for the app's timers waits for the choice too.
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    // The timer may fire after the scroller is gone, so it holds a weak pointer and does nothing
    // then.
    settleTimer_ = engine::loop().setTimeout(kGlideMs, [weak] {
        auto self = std::static_pointer_cast<HorizontalScroller>(weak.lock());
        if (!self) return;
        self->settleTimer_ = 0;
        if (self->glide_) engine::transition::cancel(self->glide_);
        self->glide_ = 0;
        // The tween may have been cancelled just short of its end; this puts the strip exactly on
        // the item.
        self->strip_->setX(self->width_ / 2 + self->offset_);
        self->settled();
    });
}

// Can be called with nothing gliding. It leaves offset_ at the glide's target, not where the strip
// stopped, so a caller that goes on from the visible position has to read it from the strip.
void HorizontalScroller::stopGlide() {
    if (glide_) engine::transition::cancel(glide_);
    glide_ = 0;
    if (settleTimer_ && engine::hasLoop()) engine::loop().cancel(settleTimer_);
    settleTimer_ = 0;
}

// Compares items, not labels: going from item 0 to item 12 of 12 labels reports index 1 again,
// since the turn has changed. settledItem_ is updated before the call, so the callback may set the
// strip anew without being overruled afterwards.
void HorizontalScroller::settled() {
    const long item = centredItem();
    if (item == settledItem_ || labels_.empty()) return;
    settledItem_ = item;
    const Value v = getValue();
    if (onSelect_) onSelect_(v.index, v.label);
}

bool HorizontalScroller::onTouch(const engine::TouchEvent& e) {
    if (labels_.empty()) return true;
    auto& touches = engine::Runtime::current().touches();
    // A move without a recorded start, as after setData() during a drag, starts a new drag from
    // that point.
    if (e.phase == engine::TouchPhase::Began ||
        (e.phase == engine::TouchPhase::Moved && !dragStart_)) {
        if (glide_ || settleTimer_) {  // caught while gliding: drag on from where it is
            stopGlide();
            offset_ = strip_->x() - width_ / 2;
        }
        dragStart_ = std::make_pair(e.x, offset_);
        touches.setFocus(this, e.id);
        if (e.phase == engine::TouchPhase::Began) return true;
    }
    if (e.phase == engine::TouchPhase::Moved) {
        // Measured from the start of the drag, not from the last move: a start at x 300 with
        // offset 0 and a finger now at 180 gives offset -120.
        moveTo(dragStart_->second + (e.x - dragStart_->first));
        return true;
    }
    touches.setFocus(nullptr, e.id);
    dragStart_.reset();
    glide();
    return true;
}
