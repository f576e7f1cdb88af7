/*
 * Puts together a reason picker from a popup panel, a line of instruction and a touchable list.
 * The panel and its instruction form one group centred on the screen, while the list is a separate
 * child of the popup with its own position. No reasons are set here: the caller fills the list
 * through the returned handle, the row builder draws each item, and a touch passes the item's text
 * to onChoose.
 */
#include "ui/common/ReasonsPanel.h"

#include "engine/display/Shapes.h"
#include "ui/common/Paints.h"
#include "ui/common/Palette.h"
#include "ui/common/PopupPanel.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace ui {

namespace {

// A reason: grey text 20 from the left, centred in the row; on the brand paint in white when
// it is the one marked.
void buildReasonRow(const engine::GroupRef& row, const std::string& reason, bool marked,
                    RowSize size) {
    if (marked) {
        auto band = engine::display::newRect(size.width, size.height);
        band->setAnchor(0, 0);
        band->setFill(brandFill());
        // Inserted before the text so that it lies behind it.
        row->insert(band);
    }
    auto text = engine::display::newText(reason, type().reason, size.width - 40, 0, "left");
    text->setColor(marked ? palette().text.reasonMarked : palette().text.reason);
    text->setAnchor(0, 0.5);
    text->setPosition(20, size.height / 2);
    row->insert(text);
}

}  // namespace

ReasonsPanel buildReasonsPanel(engine::Group& popup, const ReasonsPanelOptions& options,
                               std::function<void(const std::string& reason)> onChoose) {
    const ScreenMetrics s = screen();
    const double width = s.screenWidth - 100;
    // Head, instruction band, list and 20 of free space at the bottom: a band of 80 and a list of
    // 500 give 100 + 80 + 500 + 20 = 700.
    const double height = kReasonHeadHeight + options.instructionHeight + options.listHeight + 20;
    PopupPanel panel = buildPopupPanel(width, height, kReasonHeadHeight, options.title, true,
                                       kReasonHeadHeight / 2, nullptr);
    // buildPopupPanel makes a tick in every case, here without a callback, so it is hidden rather
    // than left out.
    panel.tick->setVisible(false);
    panel.group->setPosition(s.centerX, s.centerY);
    popup.insert(panel.group);

    const double top = -height / 2;
    auto instruction = engine::display::newText(options.instruction, options.instructionFont,
                                                width - 60, 0, "left");
    instruction->setColor(options.instructionColor);
    instruction->setAnchor(0, 0.5);
    instruction->setPosition(-width / 2 + 30,
                             top + kReasonHeadHeight + options.instructionHeight / 2);
    panel.group->insert(instruction);

    ListStyle style;
    style.height = kReasonRowHeight;
    RowModule row;
    // The marked reason is copied into the builder, because rows can be built after this function
    // has returned and options is gone.
    row.build = [marked = options.marked](const engine::GroupRef& group, const nlohmann::json& item,
                                          RowSize size) {
        // An item that is not a string adds nothing to its row; without this check get_ref would
        // throw.
        if (!item.is_string()) return;
        const std::string& reason = item.get_ref<const std::string&>();
        buildReasonRow(group, reason, !marked.empty() && reason == marked, size);
    };
    ReasonsPanel out;
    // The list is not inside panel.group, so the screen's centre is added to its place: with
    // centerY 711, a height of 700 and a band of 80 its top is 711 - 350 + 100 + 80 = 541.
    out.list = SimpleList::create(
        {s.centerX - width / 2, s.centerY + top + kReasonHeadHeight + options.instructionHeight,
         width, options.listHeight},
        style, {.empty_hint = "No reasons", .has_lines = true}, row);
    out.list->setTouchCallback([onChoose = std::move(onChoose)](const nlohmann::json& item) {
        if (item.is_string() && onChoose) onChoose(item.get<std::string>());
    });
    // Goes in after the panel, so that the rows are drawn over the card.
    popup.insert(out.list);
    return out;
}

}  // namespace ui
