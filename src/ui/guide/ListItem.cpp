/*
 * Draws a tutorial into its row from top to bottom. The title comes first because its measured
 * height decides where the description starts, while the row height and the pill decide where the
 * description must end. The description's font shrinks to fit between the two. The row's height is
 * fixed by the caller and is not changed here.
 */
#include "ui/guide/ListItem.h"

#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace ui::guide::ListItem {

namespace {

constexpr double kMarkX = 65;
constexpr double kMarkRadius = 28;
constexpr double kTextLeft = 120;
constexpr double kPillHeight = 40;

// Draws the ring for both states and adds the tick only when complete. The tick is fitted to the
// ring's diameter, 56; if its image cannot be loaded, the ring's colour alone shows the state.
void addMark(const engine::GroupRef& row, bool complete, double y) {
    auto ring = engine::display::newCircle(kMarkRadius);
    ring->setFillColor(palette().clear);
    ring->setStrokeWidth(4);
    ring->setStrokeColor(complete ? palette().tutorialDone : palette().tutorialOpen);
    ring->setPosition(kMarkX, y);
    row->insert(ring);
    if (!complete) return;
    if (auto tick = engine::display::newImage("images/tick.png")) {
        adjustImage(tick.get(), kMarkRadius * 2, kMarkRadius * 2);
        tick->setPosition(kMarkX, y);
        row->insert(tick);
    }
}

}  // namespace

void build(const engine::GroupRef& row, const TutorialModel& tutorial, double width,
           double height) {
    const double textWidth = width - 200;
    // Once complete, a required tutorial loses the pill and its description gains that space.
    const bool showRequired = tutorial.required() && !tutorial.complete();

    const engine::FontSpec& font = type().tutorial;
    auto title = engine::display::newText(tutorial.title().value_or(""), font, textWidth);
    title->setColor(palette().text.tutorialTitle);
    title->setAnchor(0, 0);
    title->setPosition(kTextLeft, kTitleTop);
    row->insert(title);

    // The mark sits level with the title's first line.
    addMark(row, tutorial.complete(), kTitleTop + font.size * 0.65);

    const double descTop = kTitleTop + title->height() + 8;
    const double pillTop = height - kBottomMargin - kPillHeight;
    // In a row 250 high the pill starts at 250 - 30 - 40 = 180, so the text must end at 170;
    // without a pill it may run to 220.
    const double bottom = showRequired ? pillTop - 10 : height - kBottomMargin;
    auto desc = engine::display::newText(tutorial.description().value_or(""), font, textWidth);
    desc->setColor(palette().text.tutorialDescription);
    desc->setAnchor(0, 0);
    desc->setPosition(kTextLeft, descTop);
    // Takes one size off at a time and measures again. The lower limit on the size ends the loop
    // even when the title has left no room at all.
    while (desc->size() > 1 && descTop + desc->height() > bottom)
        desc->setFontSize(desc->size() - 1);
    row->insert(desc);

    if (showRequired) {
        // Created before the pill, whose width is the label's plus 30, but inserted after it so
        // that the pill does not cover the text.
        auto label = engine::display::newText("Required", type().requiredPill);
        label->setColor(palette().text.requiredPillText);
        auto pill =
            engine::display::newRoundedRect(label->width() + 30, kPillHeight, kPillHeight / 2);
        pill->setFillColor(palette().requiredPill);
        pill->setAnchor(0, 0);
        pill->setPosition(kTextLeft, pillTop);
        row->insert(pill);
        label->setPosition(kTextLeft + pill->width() / 2, pillTop + kPillHeight / 2);
        row->insert(label);
    }

    if (auto arrow = engine::display::newImage("images/forward.png")) {
        arrow->setAlpha(0.35);
        arrow->setPosition(width - 50, height / 2);
        row->insert(arrow);
    }
}

}  // namespace ui::guide::ListItem
