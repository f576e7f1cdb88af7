/*
 * Keeps a vertical list of rows, of which just those near the view have display objects, and turns
 * raw touches into row events. Changes to the list update row positions and scroll height, then
 * lead to refresh(), which content movement also calls; it drops far rows, draws near ones and
 * places the pinned category. Positions are a running sum, so rows_ stays sorted by y and can be
 * bisected. drawn_ and pending_ hold indices into rows_, so code that removes rows must first
 * clear the entries that would go stale.
 */
#include "engine/widget/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/UsageError.h"
#include "engine/runtime/Runtime.h"

namespace engine::widget {

namespace {
constexpr double kRowSlop = 10;        // finger travel that turns a row touch into a scroll
constexpr double kSwipeDistance = 40;  // horizontal travel that makes a swipe

ScrollViewOptions scrollOptions(const TableViewOptions& o) {
    ScrollViewOptions s;
    s.left = o.left;
    s.top = o.top;
    s.x = o.x;
    s.y = o.y;
    s.width = o.width;
    s.height = o.height;
    s.horizontalScrollDisabled = true;
    s.isLocked = o.isLocked;
    s.hideBackground = o.noBackground;
    s.backgroundColor = o.backgroundColor;
    s.isBounceEnabled = o.isBounceEnabled;
    s.friction = o.friction;
    s.listener = o.listener;
    s.id = o.id.empty() ? "tableView" : o.id;
    return s;
}

TouchDispatcher* touches() {
    return Runtime::exists() ? &Runtime::current().touches() : nullptr;
}

void fill(Shape& s, const Color& c) {
    s.setFill(Paint::solid(c));
}
}  // namespace

TableView::TableView(const TableViewOptions& o)
    : ScrollView(scrollOptions(o)),
      onRowRender(o.onRowRender),
      onRowTouch(o.onRowTouch),
      lines_(!o.noLines),
      rowColor_(o.rowColor),
      categoryColor_(o.categoryColor),
      lineColor_(o.lineColor),
      touchDelay_(std::max(0.0, o.rowTouchDelay)) {
    // The pinned category row sits above the content, inside the clip.
    pinnedGroup_ = Group::create();
    pinnedGroup_->name = "pinnedCategory";
    // Calls Group's own insert by name to append to the table's children rather than to content_,
    // so the pinned row keeps its place while the content scrolls.
    Group::insert(children_.size(), pinnedGroup_);
}

std::shared_ptr<TableView> newTableView(const TableViewOptions& o) {
    return std::make_shared<TableView>(o);
}

// The press timer's callback holds a bare this, so it is cancelled before the base class takes
// over. The waiting touch is dropped without a Cancelled event.
void TableView::didRemove() {
    pressTimer_.cancel();
    pending_.reset();
    ScrollView::didRemove();
}

// Places the row at the running total: heights 44 and 70 give y 0 and 44 and a total of 114. Many
// inserts in a row share one posted refresh.
void TableView::insertRow(const RowOptions& o) {
    Row r;
    r.y = totalHeight_;
    r.height = std::max(0.0, o.height);
    r.isCategory = o.isCategory;
    r.color = o.rowColor.value_or(o.isCategory ? categoryColor_ : rowColor_);
    r.line = o.lineColor.value_or(lineColor_);
    r.params = o.params;
    totalHeight_ += r.height;
    // Must run before the push_back: the size at this point is the index the new row will get.
    if (r.isCategory) categories_.push_back(rows_.size());
    rows_.push_back(std::move(r));
    setScrollHeight(totalHeight_);
    scheduleRefresh();
}

void TableView::relayout() {
    totalHeight_ = 0;
    categories_.clear();
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].y = totalHeight_;
        totalHeight_ += rows_[i].height;
        if (rows_[i].isCategory) categories_.push_back(i);
    }
    setScrollHeight(totalHeight_);
}

// Rows behind the erased one shift down by one index, so all drawn rows are dropped first and
// reloadData() draws anew. An index past the end does nothing.
void TableView::deleteRow(std::size_t index) {
    if (index >= rows_.size()) return;
    clearPending(true);
    // Walks a copy, since dropRow() erases from drawn_ during the loop.
    for (std::size_t i : std::set<std::size_t>(drawn_)) dropRow(i);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(index));
    relayout();
    reloadData();
}

void TableView::deleteAllRows() {
    clearPending(true);
    for (std::size_t i : std::set<std::size_t>(drawn_)) dropRow(i);
    pinnedGroup_->removeChildren();
    pinned_.reset();
    rows_.clear();
    categories_.clear();
    totalHeight_ = 0;
    setScrollHeight(0);
    setContentPosition(0, 0);
}

// Cuts from the end, so with count 5 rows 0 to 4 keep their indices and groups. The pinned copy
// goes only if its category is cut.
void TableView::truncateRows(std::size_t count) {
    if (count >= rows_.size()) return;
    clearPending(true);
    for (std::size_t i : std::set<std::size_t>(drawn_))
        if (i >= count) dropRow(i);
    if (pinned_ && *pinned_ >= count) {
        pinnedGroup_->removeChildren();
        pinned_.reset();
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(count), rows_.end());
    relayout();
    scheduleRefresh();
}

void TableView::reloadData() {
    for (std::size_t i : std::set<std::size_t>(drawn_)) dropRow(i);
    pinnedGroup_->removeChildren();
    pinned_.reset();
    refresh();
}

const nlohmann::json& TableView::rowParams(std::size_t index) const {
    if (index >= rows_.size()) throw UsageError("Row index out of range");
    return rows_[index].params;
}

GroupRef TableView::viewForRow(std::size_t index) const {
    return index < rows_.size() ? rows_[index].group : nullptr;
}

void TableView::scrollToY(double y, double timeMs, std::function<void()> onComplete) {
    ScrollToOptions o;
    o.y = -y;
    o.time = timeMs;
    o.onComplete = std::move(onComplete);
    scrollToPosition(o);
}

// Stops at the end of the content when the row lies too near it: with row y 1000 and minContentY()
// -800, the clamp gives -800 and the call becomes scrollToY(800). For an index out of range, done
// is not called.
void TableView::scrollToIndex(std::size_t index, double timeMs, std::function<void()> done) {
    if (index >= rows_.size()) return;
    const double y = std::clamp(-rows_[index].y, minContentY(), 0.0);
    scrollToY(-y, timeMs, std::move(done));
}

// Keeps at most one refresh posted. Without a loop nothing is posted, and the rows wait for the
// next contentMoved() or reloadData().
void TableView::scheduleRefresh() {
    if (refreshPosted_ || !hasLoop()) return;
    refreshPosted_ = true;
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    loop().post([weak] {
        auto self = std::static_pointer_cast<TableView>(weak.lock());
        if (!self) return;
        // Cleared before the refresh, so a render handler that inserts rows can post another one.
        self->refreshPosted_ = false;
        if (!self->isRemoved()) self->refresh();
    });
}

void TableView::contentMoved() {
    refresh();
}

// Matches the drawn rows to the scroll position. With a view 400 high and top at 1000, missing
// rows between 900 and 1500 are drawn and rows outside 600 to 1800 are dropped; the margin between
// spares rows from being remade on small movements to and fro.
void TableView::refresh() {
    if (rows_.empty()) return;
    const double top = -content_->y(), view = height_;
    // Drawn ahead by a quarter screen; kept until a full screen away.
    const double drawFrom = top - view / 4, drawTo = top + view + view / 4;
    const double keepFrom = top - view, keepTo = top + view * 2;
    for (std::size_t i : std::set<std::size_t>(drawn_)) {
        const Row& r = rows_[i];
        if (r.y + r.height < keepFrom || r.y > keepTo) dropRow(i);
    }
    auto first = std::upper_bound(rows_.begin(), rows_.end(), drawFrom,
                                  [](double y, const Row& r) { return y < r.y + r.height; });
    for (auto it = first; it != rows_.end() && it->y < drawTo; ++it) {
        const auto i = static_cast<std::size_t>(it - rows_.begin());
        if (!it->group) drawRow(i);
    }
    updatePinned(top);
}

// The background must stay child 0, because setRowLook() recolours that child.
GroupRef TableView::buildRowGroup(std::size_t index) {
    const Row& r = rows_[index];
    auto g = Group::create();
    g->name = "row";
    // The table takes the touches for its rows; a screen reader sees each row as a button.
    if (onRowTouch && !r.isCategory) g->accessRole = AccessRole::Button;
    auto bg = display::newRect(width_, r.height);
    bg->setAnchor(0, 0);
    fill(*bg, r.color.normal);
    g->insert(bg);
    if (lines_ && r.height >= 1) {
        auto line = display::newRect(width_, 1);
        line->setAnchor(0, 0);
        line->setPosition(0, r.height - 1);
        fill(*line, r.line);
        g->insert(line);
    }
    return g;
}

void TableView::drawRow(std::size_t index) {
    auto g = buildRowGroup(index);
    Row& r = rows_[index];
    g->setPosition(0, r.y);
    r.group = g;
    drawn_.insert(index);
    content_->insert(g);
    if (onRowRender) {
        RowEvent e{RowPhase::Render, g,   index, &r.params, width_, r.height, r.isCategory,
                   Direction::None,  this};
        onRowRender(e);
    }
}

void TableView::dropRow(std::size_t index) {
    drawn_.erase(index);
    if (index >= rows_.size()) return;
    // Moving the reference out leaves the row's group empty, which is what tells refresh() to draw
    // it again.
    if (auto g = std::move(rows_[index].group)) g->removeSelf();
}

void TableView::updatePinned(double top) {
    // The last category that began above the top edge stays pinned; the next one pushes it up.
    std::optional<std::size_t> current;
    // Finds the first category at or below the top edge, so the one before it began strictly
    // above; a header exactly at the edge is not pinned yet.
    auto it = std::upper_bound(categories_.begin(), categories_.end(), top,
                               [this](double y, std::size_t i) { return y <= rows_[i].y; });
    if (it != categories_.begin() && top > 0) current = *(it - 1);
    if (current != pinned_) {
        pinnedGroup_->removeChildren();
        pinned_ = current;
        if (current) {
            auto g = buildRowGroup(*current);
            pinnedGroup_->insert(g);
            Row& r = rows_[*current];
            if (onRowRender) {
                RowEvent e{RowPhase::Render, g,    *current,        &r.params, width_,
                           r.height,         true, Direction::None, this,      true};
                onRowRender(e);
            }
        }
    }
    if (!pinned_) return;
    double y = 0;
    // With a pinned height of 44, the next header at 604 and top at 580, this gives 604 - 580 - 44
    // = -20, so the copy sits 20 above the edge.
    if (it != categories_.end()) y = std::min(0.0, rows_[*it].y - top - rows_[*pinned_].height);
    pinnedGroup_->setY(y);
}

// Tests the pinned copy first because it covers the content beneath it. A point on a border
// belongs to the lower row: with rows at 0 to 44 and 44 to 114, y 44 finds the second.
std::optional<std::size_t> TableView::rowAtViewY(double viewY) const {
    if (pinned_ && viewY >= pinnedGroup_->y() && viewY < pinnedGroup_->y() + rows_[*pinned_].height)
        return pinned_;
    const double y = viewY - content_->y();
    auto it = std::upper_bound(rows_.begin(), rows_.end(), y,
                               [](double v, const Row& r) { return v < r.y + r.height; });
    if (it == rows_.end() || y < it->y) return std::nullopt;
    return static_cast<std::size_t>(it - rows_.begin());
}

void TableView::setRowLook(std::size_t index, bool over) {
    if (index >= rows_.size()) return;
    const Row& r = rows_[index];
    for (const ObjectRef& g :
         {ObjectRef(r.group), pinned_ == index ? pinnedGroup_->child(0) : ObjectRef()}) {
        if (!g) continue;
        auto* grp = static_cast<Group*>(g.get());
        if (grp->numChildren() == 0 || !grp->child(0)->isShape()) continue;
        fill(static_cast<Shape&>(*grp->child(0)), over ? r.color.over : r.color.normal);
    }
}

void TableView::sendRow(RowPhase phase, std::size_t index, Direction dir) {
    if (!onRowTouch || index >= rows_.size()) return;
    Row& r = rows_[index];
    // Carries the row's own group, not the pinned copy; it is empty while that row is not drawn.
    RowEvent e{phase, r.group, index, &r.params, width_, r.height, r.isCategory, dir, this};
    auto keep = ref();  // the handler may remove the table
    onRowTouch(e);
}

void TableView::pressPending() {
    if (!pending_ || pending_->pressed || pending_->swiping) return;
    pending_->pressed = true;
    setRowLook(pending_->index, true);
    sendRow(RowPhase::Press, pending_->index);
}

// Empties pending_ before calling out, so a row handler that deletes rows and gets back here finds
// nothing left to cancel.
void TableView::clearPending(bool sendCancel) {
    pressTimer_.cancel();
    if (!pending_) return;
    const PendingTouch p = *pending_;
    pending_.reset();
    if (p.pressed) {
        setRowLook(p.index, false);
        if (sendCancel) sendRow(RowPhase::Cancelled, p.index);
    }
}

bool TableView::handleTouch(const TouchEvent& e) {
    if (isDragging()) return ScrollView::handleTouch(e);
    if (e.phase == TouchPhase::Began) {
        if (isLocked()) return false;
        // Asked before stopMotion(), which would hide that the content was still coasting.
        const bool caught = isMoving();  // a touch that stops the coasting presses no row
        stopMotion();
        clearPending(true);
        if (auto* t = touches()) t->setFocus(this, e.id);
        const Point local = contentToLocal({e.x, e.y});
        if (auto row = rowAtViewY(local.y); row && !caught) {
            pending_ = PendingTouch{e.id, *row, e.x, e.y};
            pressTimer_.start(touchDelay_, [this] { pressPending(); });
        }
        notify(ScrollPhase::Began, e);
        return true;
    }
    if (!pending_ || e.id != pending_->id) {
        // A touch without a row (or a caught flick): the finger still drags the table.
        if (e.phase == TouchPhase::Moved && !isLocked() &&
            std::hypot(e.x - e.xStart, e.y - e.yStart) > kRowSlop) {
            beginDrag(e);
            return ScrollView::handleTouch(e);
        }
        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled)
            notify(ScrollPhase::Ended, e);
        return true;
    }
    const double dx = e.x - pending_->x0, dy = e.y - pending_->y0;
    if (e.phase == TouchPhase::Moved) {
        if (!pending_->swiping && std::hypot(dx, dy) > kRowSlop) {
            // The larger axis decides: travel of 8 across and 7 down is about 10.6, over the slop,
            // and becomes a swipe; a tie scrolls.
            if (std::abs(dx) > std::abs(dy)) {
                // Sideways: a swipe of the row, not a scroll.
                pressTimer_.cancel();
                if (pending_->pressed) setRowLook(pending_->index, false);
                pending_->pressed = false;
                pending_->swiping = true;
            } else {
                clearPending(true);
                beginDrag(e);  // from here, so the content does not jump by the slop
                notify(ScrollPhase::Moved, e);
            }
        }
        return true;
    }
    if (e.phase == TouchPhase::Ended) {
        // Works on a copy with pending_ already empty, since the row handlers below may delete
        // rows or reload the table.
        const PendingTouch p = *pending_;
        pressTimer_.cancel();
        pending_.reset();
        if (p.swiping) {
            if (std::abs(dx) >= kSwipeDistance)
                sendRow(RowPhase::Swipe, p.index, dx < 0 ? Direction::Left : Direction::Right);
        } else {
            // A tap shorter than the delay has had no Press yet, so it is sent now and handlers
            // see Press, Release, Tap in order.
            if (!p.pressed) {
                setRowLook(p.index, true);
                sendRow(RowPhase::Press, p.index);
            }
            setRowLook(p.index, false);
            sendRow(RowPhase::Release, p.index);
            sendRow(RowPhase::Tap, p.index);
        }
        notify(ScrollPhase::Ended, e);
        return true;
    }
    if (e.phase == TouchPhase::Cancelled) {
        clearPending(true);
        notify(ScrollPhase::Ended, e);
    }
    return true;
}

}  // namespace engine::widget
