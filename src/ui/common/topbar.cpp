/*
 * Builds a title bar as one group, a brand-filled band with the title over it, and returns it so
 * that the caller can change the text later.
 */
#include "ui/common/topbar.h"

#include "engine/display/Shapes.h"
#include "ui/common/Paints.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace ui::topbar {

std::shared_ptr<TopBar> create(const engine::GroupRef& parent, const std::string& title) {
    const ScreenMetrics s = screen();
    auto bar = std::make_shared<TopBar>();
    bar->name = "topbar";
    auto bg = engine::display::newRect(s.screenWidth, s.statusBarHeight + 100);
    // Anchored by its top edge, so the band grows down from 0: with a status bar of 40 it is 140
    // high and the title sits at 90.
    bg->setAnchor(0.5, 0);
    bg->setPosition(s.centerX, 0);
    bg->setFill(brandFill());
    bar->insert(bg);
    bar->top_txt = engine::display::newText(title, type().barTitle);
    bar->top_txt->setColor(palette().text.barTitle);
    bar->top_txt->setPosition(s.centerX, s.statusBarHeight + 50);
    bar->insert(bar->top_txt);
    // With no parent, the caller must insert the bar.
    if (parent) parent->insert(bar);
    return bar;
}

}  // namespace ui::topbar
