/*
 * Turns the tutorials into table rows and the table's events back into tutorials. setData() stores
 * the tutorials and inserts rows that carry only an index; render() and touched() use that index
 * to find the tutorial in data_. Negative indexes mark the header and the empty hint, which have
 * no tutorial behind them. Rows and data_ must therefore change together.
 */
#include "ui/guide/ItemsList.h"

#include <algorithm>

#include "config.h"
#include "engine/display/Text.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"
#include "ui/guide/ListItem.h"

namespace ui::guide {

using nlohmann::json;

namespace {

std::string headerParagraph() {
    return "The Knowledge Base holds tutorials with important information about the app and "
           "where to find further support. Please complete the available tutorials and mark "
           "them complete before you go on to the app's home screen. New tutorials will show up "
           "here, and you will be prompted to take them. Questions? Call support at " +
           config::settings().supportPhone + ".";
}

}  // namespace

std::shared_ptr<ItemsList> ItemsList::create(double left, double top, double width, double height) {
    engine::widget::TableViewOptions o;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    o.rowColor = palette().tutorialRow;
    o.lineColor = palette().tutorialLine;
    auto list = std::make_shared<ItemsList>(o);
    // The callbacks are stored in the list itself, so they hold a plain pointer. A shared_ptr here
    // would make the list own itself and it would never be freed.
    ItemsList* self = list.get();
    list->onRowRender = [self](const engine::widget::RowEvent& e) { self->render(e); };
    list->onRowTouch = [self](const engine::widget::RowEvent& e) { self->touched(e); };
    return list;
}

ItemsList::ItemsList(const engine::widget::TableViewOptions& o) : TableView(o) {
    name = "ItemsList";
}

// Estimates the height from the text length in bytes, so accented letters count for more than one.
// At width 1080, 270 bytes give 230 + 0.25 * 700 = 405, while 20 bytes give about 243 and are
// raised to 250. The inner max keeps a zero width from dividing by zero.
double ItemsList::rowHeight(const TutorialModel& t, double screenWidth) {
    const double bytes =
        static_cast<double>(t.description().value_or("").size() + t.title().value_or("").size());
    return std::max(250.0, 230 + bytes / std::max(1.0, screenWidth) * 700);
}

void ItemsList::setData(std::vector<ListedTutorial> tutorials) {
    // Old rows go first because their indexes refer to the old data_; the new data_ must be in
    // place before rows that point into it are inserted.
    deleteAllRows();
    data_ = std::move(tutorials);
    const ScreenMetrics s = screen();

    engine::widget::RowOptions header;
    header.height = kHeaderHeight;
    header.isCategory = true;
    header.rowColor =
        engine::widget::RowColor{palette().tutorialRow.normal, palette().tutorialRow.normal};
    header.params = {{"index", kHeaderIndex}};
    insertRow(header);

    if (data_.empty()) {
        engine::widget::RowOptions empty;
        // The hint row takes what is left of the screen, but at least 100: a height of 1920 gives
        // 1420, a height of 550 gives 100.
        empty.height = std::max(100.0, s.screenHeight - 500);
        empty.rowColor = engine::widget::RowColor{palette().noTutorials, palette().noTutorials};
        empty.params = {{"index", kEmptyIndex}};
        insertRow(empty);
    }
    for (std::size_t i = 0; i < data_.size(); ++i) {
        engine::widget::RowOptions row;
        row.height = rowHeight(data_[i].tutorial, s.screenWidth);
        row.params = {{"index", static_cast<int>(i)}};
        insertRow(row);
    }
    reloadData();
}

void ItemsList::deleteRows() {
    deleteAllRows();
    data_.clear();
}

void ItemsList::setTouchCallback(TouchAction action) {
    touchAction_ = std::move(action);
}

void ItemsList::render(const engine::widget::RowEvent& e) {
    if (!e.params || !e.row) return;
    // A row without an index falls back to -1 and is drawn as the empty hint.
    const int index = e.params->value("index", kEmptyIndex);
    if (index == kHeaderIndex) {
        const double wrap = screen().screenWidth - 60;
        auto heading = engine::display::newText(kHeading, type().guideHeading, wrap);
        heading->setColor(palette().text.guideIntro);
        heading->setAnchor(0, 0);
        heading->setPosition(30, 40);
        e.row->insert(heading);
        auto paragraph = engine::display::newText(headerParagraph(), type().guideParagraph, wrap);
        paragraph->setColor(palette().text.guideIntro);
        paragraph->setAnchor(0, 0);
        // Placed from the measured heading, which may wrap: a heading 60 high puts the paragraph
        // at 40 + 60 + 16 = 116.
        paragraph->setPosition(30, 40 + heading->height() + 16);
        e.row->insert(paragraph);
        return;
    }
    if (index == kEmptyIndex) {
        auto hint = engine::display::newText(kEmptyText, type().noTutorials);
        hint->setColor(palette().text.noTutorialsText);
        hint->setPosition(e.width / 2, e.height / 2);
        e.row->insert(hint);
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= data_.size()) return;
    ListItem::build(e.row, data_[static_cast<std::size_t>(index)].tutorial, e.width, e.height);
}

void ItemsList::touched(const engine::widget::RowEvent& e) {
    // Only the release counts, so one tap runs the action once.
    if (e.phase != engine::widget::RowPhase::Release || !e.params) return;
    const int index = e.params->value("index", kEmptyIndex);
    // Drops the header (-2), the hint (-1) and an index beyond the present data.
    if (index < 0 || static_cast<std::size_t>(index) >= data_.size()) return;
    // The action gets a reference into data_, valid only until setData() or deleteRows() runs. An
    // action that needs the tutorial for longer must copy it.
    if (touchAction_) touchAction_(data_[static_cast<std::size_t>(index)]);
}

}  // namespace ui::guide
