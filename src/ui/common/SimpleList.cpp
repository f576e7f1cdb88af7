/*
 * Shows a JSON array as table rows, one per item, or a single hint row when there are none. create
 * ties the table's render and touch events to the list; setData then gives each row params that
 * carry its item, its index and an isEmpty flag. Both event handlers read those params back, so
 * drawing a row or reporting a touch needs no look-up in data_.
 */
#include "ui/common/SimpleList.h"

#include "engine/display/Text.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace ui {

using nlohmann::json;

engine::widget::TableViewOptions ListFrame::tableOptions() const {
    engine::widget::TableViewOptions o;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    o.noBackground = true;
    return o;
}

std::shared_ptr<SimpleList> SimpleList::create(const ListFrame& frame, ListStyle style,
                                               ListOptions options, RowModule rowModule) {
    engine::widget::TableViewOptions o = frame.tableOptions();
    o.noLines = !options.has_lines;
    o.rowTouchDelay = kTouchDelayMs;
    o.lineColor = style.line_color;
    auto list =
        std::make_shared<SimpleList>(o, std::move(style), std::move(options), std::move(rowModule));
    // The handlers are stored in the list itself, so they hold a raw pointer: a shared one would
    // make the list own itself and never be freed.
    SimpleList* self = list.get();
    list->onRowRender = [self](const engine::widget::RowEvent& e) { self->render(e); };
    list->onRowTouch = [self](const engine::widget::RowEvent& e) { self->touched(e); };
    return list;
}

SimpleList::SimpleList(const engine::widget::TableViewOptions& o, ListStyle style,
                       ListOptions options, RowModule rowModule)
    : TableView(o),
      style_(std::move(style)),
      options_(std::move(options)),
      rowModule_(std::move(rowModule)) {
    name = "SimpleList";
}

void SimpleList::setTouchCallback(std::function<void(const json& item)> action) {
    touchCallback_ = std::move(action);
}

void SimpleList::setData(const json& items) {
    deleteAllRows();
    // Anything but an array, null included, counts as an empty list and so leads to the hint row.
    data_ = items.is_array() ? items : json::array();
    if (data_.empty()) {
        engine::widget::RowOptions row;
        row.height = style_.height;
        row.rowColor = engine::widget::RowColor{style_.color.normal, style_.color.normal};
        row.lineColor = style_.line_color;
        row.params = {{"isEmpty", true}, {"index", 0}};
        insertRow(row);
    } else {
        for (std::size_t n = 0; n < data_.size(); ++n) {
            const json& item = data_[n];
            engine::widget::RowOptions row;
            // With an offset of 2, rows 0, 2 and 4 take the alternate colour; with 3, rows 0, 3
            // and 6. The test for a positive offset comes first and keeps the remainder from
            // dividing by zero.
            const bool alt = style_.alternate && style_.alternate->offset > 0 &&
                             n % static_cast<std::size_t>(style_.alternate->offset) == 0;
            row.rowColor = alt ? style_.alternate->color : style_.color;
            row.lineColor = style_.line_color;
            row.height = style_.height_lambda ? style_.height_lambda(item) : style_.height;
            row.params = {{"item", item}, {"index", n}, {"isEmpty", false}};
            insertRow(row);
        }
    }
    reloadData();
}

void SimpleList::render(const engine::widget::RowEvent& e) {
    if (!e.params || !e.row) return;
    if (e.params->value("isEmpty", false)) {
        // The hint answers no touch: a screen reader reads it, it is no button.
        e.row->accessRole = engine::AccessRole::None;
        auto hint = engine::display::newText(options_.empty_hint, type().listHint);
        hint->setColor(palette().text.listHint);
        hint->setPosition(e.width / 2, e.height / 2);
        e.row->insert(hint);
        return;
    }
    if (rowModule_.build) rowModule_.build(e.row, (*e.params)["item"], {e.width, e.height});
}

void SimpleList::touched(const engine::widget::RowEvent& e) {
    // Only the release of a touch counts, and the hint row carries no item, so it stops here.
    if (e.phase != engine::widget::RowPhase::Release || !e.params ||
        e.params->value("isEmpty", false))
        return;
    if (touchCallback_) touchCallback_((*e.params)["item"]);
}

}  // namespace ui
