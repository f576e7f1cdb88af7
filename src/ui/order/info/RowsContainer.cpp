/*
 * Stacks titled rows, each with optional content and a line near its bottom. A row's top follows
 * from the row before it, so adding a row or changing a height runs layoutFrom from that row down,
 * and the rows above stay put. Content does not report its own size: its owner has to call
 * onItemHeightChanged when it grows or shrinks.
 */
#include "ui/order/info/RowsContainer.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace ui::info {

namespace {
constexpr const char* kSeparator = "images/Menu/Profile/lineCopy@3x.png";
}

std::shared_ptr<RowsContainer> RowsContainer::create(double titlePivot, double contentPivot) {
    auto rows = std::make_shared<RowsContainer>(titlePivot, contentPivot);
    rows->name = "RowsContainer";
    return rows;
}

void RowsContainer::addItem(const std::string& tag, const std::string& title,
                            const engine::ObjectRef& content, double height) {
    Row row;
    row.tag = tag;
    row.group = engine::Group::create();
    row.group->name = "row:" + tag;
    row.title = engine::display::newText(title, type().rowTitle, 200, 0, "right");
    row.title->setColor(palette().text.rowTitle);
    row.title->setAnchor(1, 0);
    row.title->setPosition(titlePivot_, 0);
    row.group->insert(row.title);
    if (content) {
        content->setPosition(contentPivot_, 0);
        row.group->insert(content);
    }
    const double lineWidth = screen().screenWidth - 130;
    if (auto line = engine::display::newImage(kSeparator)) {
        // Stretched across only, so the line keeps its thickness; the lower bound of 1 avoids
        // dividing by a zero width.
        line->setScale(lineWidth / std::max(1.0, line->width()), 1);
        row.line = line;
    } else {
        auto rect = engine::display::newRect(lineWidth, 2);
        rect->setFillColor(palette().rowRule);
        row.line = rect;
    }
    row.group->insert(row.line);
    row.content = content;
    row.storedHeight = height;
    insert(row.group);
    rows_.push_back(std::move(row));
    // Needs the row to be in rows_ already, as layoutFrom works on the stored rows.
    layoutFrom(rows_.size() - 1);
}

void RowsContainer::onItemHeightChanged(const std::string& tag, double height) {
    // Only the first row with the tag is changed; an unknown tag does nothing.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].tag == tag) return onItemHeightChangedByIndex(i, height);
}

void RowsContainer::onItemHeightChangedByIndex(std::size_t index, double height) {
    if (index >= rows_.size()) return;
    rows_[index].storedHeight = height;
    layoutFrom(index);
}

void RowsContainer::layoutFrom(std::size_t index) {
    for (std::size_t i = index; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        // Relies on the rows before index being laid out already. With heights 100 and 80, the
        // third row starts at 180.
        row.top = i == 0 ? 0 : rows_[i - 1].top + rows_[i - 1].height;
        // The title sets a lower limit: a title 60 tall makes the row 100 even if its content asks
        // for 50, and the line then lies at 80.
        row.height = std::max(row.storedHeight, row.title->contentHeight() + 40);
        row.group->setY(row.top);
        row.line->setPosition(0, row.height - 20);
    }
}

engine::ObjectRef RowsContainer::getItem(const std::string& tag) const {
    for (const Row& row : rows_)
        if (row.tag == tag) return row.content;
    return nullptr;
}

double RowsContainer::rowTop(const std::string& tag) const {
    for (const Row& row : rows_)
        if (row.tag == tag) return row.top;
    // Cannot be mistaken for a position, since the first row starts at 0.
    return -1;
}

double RowsContainer::getHeight() const {
    return rows_.empty() ? 0 : rows_.back().top + rows_.back().height;
}

void RowsContainer::clearAll() {
    // The groups are children of this container as well, so emptying rows_ alone would leave them
    // on display.
    for (Row& row : rows_) row.group->removeSelf();
    rows_.clear();
}

}  // namespace ui::info
