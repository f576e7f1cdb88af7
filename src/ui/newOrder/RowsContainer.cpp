/*
 * Keeps a top and a height for each row and stacks the rows from these numbers. Both ways of
 * adding go through addRow, and a changed height, reported by tag, index or object, is stored
 * before layFrom works from that row down. Rows above the changed one stay as they are, since a
 * top depends only on the rows before it. Each layout ends by updating the parent, which can then
 * read the new total from getHeight.
 */
#include "ui/newOrder/RowsContainer.h"

#include <algorithm>

#include "engine/display/Shapes.h"
#include "ui/common/Options.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"
#include "ui/newOrder/TextItem.h"

namespace newOrder {

namespace {
constexpr double kTitleWrap = 200, kTitlePadding = 40, kLineAboveBottom = 20;
}

std::shared_ptr<RowsContainer> RowsContainer::create(double titlePivot, double contentPivot,
                                                     double centre) {
    auto c = std::make_shared<RowsContainer>();
    c->name = "RowsContainer";
    c->titlePivot_ = titlePivot;
    c->contentPivot_ = contentPivot;
    c->centre_ = centre;
    RowsContainer* self = c.get();
    ui::setOption(*c, "textItem", [self](const ui::OptionArgs& a) {
        const auto* tag = ui::argAs<std::string>(a, 0);
        const auto* title = ui::argAs<std::string>(a, 1);
        if (tag && title) self->textItem(*tag, *title);
    });
    ui::setOption(*c, "customItem", [self](const ui::OptionArgs& a) {
        const auto* tag = ui::argAs<std::string>(a, 0);
        const auto* title = ui::argAs<std::string>(a, 1);
        const auto* object = ui::argAs<engine::ObjectRef>(a, 2);
        if (tag && title && object) self->customItem(*tag, *title, *object);
    });
    return c;
}

void RowsContainer::textItem(const std::string& tag, const std::string& title) {
    auto item = TextItem::create();
    TextItem* raw = item.get();
    // The item stores this callback itself, so it captures a plain pointer; a shared one would
    // make the item own itself and never be freed.
    item->setOnUpdateCallback([this, raw] { onItemHeightChangedByObject(raw, raw->getHeight()); });
    addRow({tag, title, item, item->getHeight()}, contentPivot_);
}

void RowsContainer::customItem(const std::string& tag, const std::string& title,
                               const engine::ObjectRef& object) {
    // Custom content starts 20 right of the centre, not at the content pivot. Its height is read
    // once here, so later changes have to be reported.
    addRow({tag, title, object, ui::heightOf(*object)}, centre_ + 20);
}

void RowsContainer::addRow(Row row, double contentX) {
    row.group = engine::Group::create();
    row.content->setPosition(contentX, 0);
    row.group->insert(row.content);
    insert(row.group);
    rows_.push_back(std::move(row));
    // The row must already be in rows_, because layFrom reads it and the one above from there.
    layFrom(rows_.size() - 1);
}

engine::ObjectRef RowsContainer::getItem(const std::string& tag) const {
    for (const Row& r : rows_)
        if (r.tag == tag) return r.content;
    return nullptr;
}

// With duplicate tags only the first row changes; an unknown tag does nothing.
void RowsContainer::onItemHeightChanged(const std::string& tag, double height) {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].tag == tag) return onItemHeightChangedByIndex(i, height);
}

void RowsContainer::onItemHeightChangedByIndex(std::size_t index, double height) {
    if (index >= rows_.size()) return;
    rows_[index].height = height;
    layFrom(index);
}

void RowsContainer::onItemHeightChangedByObject(const engine::DisplayObject* object,
                                                double height) {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].content.get() == object) return onItemHeightChangedByIndex(i, height);
}

void RowsContainer::layFrom(std::size_t index) {
    for (std::size_t i = index; i < rows_.size(); ++i) {
        Row& r = rows_[i];
        // With a first row 80 high, the second starts at 30 + 80 = 110.
        r.top = i == 0 ? kFirstTop : rows_[i - 1].top + rows_[i - 1].height;
        r.group->setY(r.top);
        // Title and line are drawn afresh because the line's place depends on the row's height.
        if (r.titleGraphics) r.titleGraphics->removeSelf();
        r.titleGraphics = engine::Group::create();
        auto title = engine::display::newText(r.title, ui::type().rowTitle, kTitleWrap, 0, "right");
        title->setColor(ui::palette().text.rowTitle);
        title->setAnchor(1, 0);
        title->setPosition(titlePivot_, 0);
        r.titleGraphics->insert(title);
        // A title 30 high asks for at least 70, so content of 50 is raised to 70 and content of 80
        // stays. The raised value is stored, as the next row's top builds on it.
        r.height = std::max(r.height, title->height() + kTitlePadding);
        const double width = ui::screen().screenWidth;
        const double lineY = r.height - kLineAboveBottom;
        auto line = engine::display::newLine({0, lineY, width, lineY});
        line->setStrokeColor(ui::palette().rowRule);
        line->setStrokeWidth(2);
        r.titleGraphics->insert(line);
        r.group->insert(r.titleGraphics);
    }
    tellParent();
}

double RowsContainer::getHeight() const {
    if (rows_.empty()) return 0;
    return rows_.back().top + rows_.back().height;
}

void RowsContainer::clearAll() {
    for (Row& r : rows_) r.group->removeSelf();
    rows_.clear();
    tellParent();
}

void RowsContainer::tellParent() {
    // Without a parent, or with one that isn't Updatable, the cast gives null and nobody is told.
    if (auto* u = dynamic_cast<ui::Updatable*>(parent())) u->update();
}

}  // namespace newOrder
