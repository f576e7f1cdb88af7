/*
 * Stacks a tile's parts in one group around its own origin: box, image button, label and badge,
 * each drawn over the one before. The caller places the finished group. The counter is read once
 * here, so showing a new count means building a new tile.
 */
#include "ui/dashboard/DashButton.h"

#include <algorithm>
#include <string>

#include "core/ScreenMetrics.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "ui/common/CElements.h"
#include "ui/common/Paints.h"
#include "ui/common/Palette.h"
#include "ui/common/ScrollDispatcher.h"
#include "ui/common/TypeScale.h"

namespace DashButton {

// One-digit counts are sized as two digits: 7 gives 30, as does 42, while 123 gives 45.
double badgeRadius(long count) {
    return 15.0 * static_cast<double>(std::to_string(std::max(count, 10L)).size());
}

engine::GroupRef create(const std::shared_ptr<engine::widget::ScrollView>& scrollView,
                        const std::string& imageName, const std::string& label, long counter,
                        std::function<void()> action) {
    auto tile = engine::Group::create();
    tile->name = "dashButton:" + imageName;

    auto box = engine::display::newRect(340, 260);
    box->setFill(ui::brandFill());
    tile->insert(box);

    auto dispatcher = ui::ScrollDispatcher::create(scrollView);
    // The action runs on release, and the dispatcher is handed each touch event, the release
    // included, so it can follow a drag from start to end.
    auto button = ui::CElements::getDashButton(
        imageName, [action = std::move(action), dispatcher](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended && action) action();
            dispatcher->dispatchTouch(e);
        });
    const double width = screenWidth / 2 - 30;
    // One factor for both directions keeps the image's proportions: on a screen 640 wide the
    // target is 290, so a button 580 wide is halved. The check avoids dividing by zero.
    if (button->width() > 0) button->setScale(width / button->width());
    tile->insert(button);

    auto text = engine::display::newText(label, ui::type().tileLabel);
    text->setColor(ui::palette().text.tileLabel);
    text->setPosition(0, 100);
    tile->insert(text);

    if (counter > 0) {
        auto badge = engine::display::newCircle(badgeRadius(counter));
        badge->setFillColor(ui::palette().tileBadge);
        badge->setPosition(75, -75);
        tile->insert(badge);
        auto count = engine::display::newText(std::to_string(counter), ui::type().tileCount);
        count->setColor(ui::palette().text.tileCount);
        count->setPosition(75, -75);
        tile->insert(count);
    }
    return tile;
}

}  // namespace DashButton
