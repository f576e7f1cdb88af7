/*
 * Builds a help frame with one image button per shop, in the order shops() gives, and opens the
 * shop's page when a touch on its button ends.
 */
#include "ui/supplies/SuppliesView.h"

#include "config.h"
#include "engine/native/System.h"

std::vector<SuppliesView::Shop> SuppliesView::shops() {
    const config::Settings& s = config::settings();
    return {{"bags", s.shopBags},
            {"norton", s.shopSupplies},
            {"persil", s.shopDetergent},
            {"vistaprint", s.shopPrint}};
}

void SuppliesView::create(const engine::SceneParams&) {
    frame_ = std::make_unique<ui::HelpFrame>(view(), "Supplies");
    std::vector<ui::HelpButton> buttons;
    for (const Shop& shop : shops()) {
        ui::HelpButton b;
        b.imageName = shop.imageName;
        // The url is copied into the action because the list being looped over is a temporary that
        // is gone before anyone can touch a button.
        b.onEvent = [url = shop.url](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Ended) engine::native::openURL(url);
        };
        buttons.push_back(std::move(b));
    }
    frame_->addButtons(buttons);
}
