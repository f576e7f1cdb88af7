/*
 * Builds the shared popup panel as one group with its origin at the panel's centre, so a caller
 * places it by its middle. The parts go in from back to front: card, clipped head, title, tick.
 */
#include "ui/common/PopupPanel.h"

#include "engine/display/Shapes.h"
#include "ui/common/CElements.h"
#include "ui/common/Paints.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace ui {

PopupPanel buildPopupPanel(double width, double height, double headHeight, const std::string& title,
                           bool alignLeft, double titleY, std::function<void()> onTick) {
    PopupPanel p;
    p.width = width;
    p.height = height;
    p.group = engine::Group::create();
    p.group->name = "popupPanel";
    // The top edge lies half the height above the origin: a panel 600 high has top = -300, and a
    // titleY of 50 puts the title at -250.
    const double top = -height / 2;
    auto card = engine::display::newRoundedRect(width, height, 20);
    card->setFillColor(palette().popupCard);
    p.group->insert(card);
    // The head's lower corners are cut off by a clip, so it is square at the bottom.
    auto clip = engine::display::newContainer(width, headHeight);
    clip->setAnchor(0.5, 0);
    clip->setPosition(0, top);
    // The extra 40 pushes the lower corners, of radius 20, well below the clip: with a headHeight
    // of 100 the head is 140 high and its upper 100 show.
    auto head = engine::display::newRoundedRect(width, headHeight + 40, 20);
    head->setAnchor(0.5, 0);
    head->setPosition(0, 0);
    head->setFill(brandFill());
    clip->insert(head);
    p.group->insert(clip);

    p.title = engine::display::newText(title, type().popupTitle);
    p.title->setColor(palette().text.popupTitle);
    if (alignLeft) {
        p.title->setAnchor(0, 0.5);
        p.title->setPosition(-width / 2 + 30, top + titleY);
    } else {
        p.title->setPosition(0, top + titleY);
    }
    p.group->insert(p.title);

    p.tick = CElements::getTickButton(std::move(onTick));
    p.tick->setScale(0.6);
    // Half the tick's width comes off as well, so that its right edge and not its centre is 30 in
    // from the panel's: at a width of 700 and a tick 60 wide, x is 350 - 30 - 30 = 290.
    p.tick->setPosition(width / 2 - 30 - p.tick->contentWidth() / 2, top + titleY);
    p.group->insert(p.tick);
    return p;
}

}  // namespace ui
