/*
 * Shows a native map page with a marker, and a popup that takes the map off the screen while it is
 * up. The page fits the map between its title bar and a row of buttons, and keeps it in a member
 * so that it can be moved and hidden later. The popup finds the page through its parent scene and
 * calls showMap() from its own show() and hide(). Scene names tie the buttons to the factories
 * registered at the end.
 */
#include "galleries/EngineGalleryMap.h"

#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/native/MapView.h"
#include "engine/runtime/Runtime.h"
#include "engine/widget/Button.h"

namespace engine::gallery {

namespace {

// 12 Main St of the development backend's demo town.
constexpr double kLatitude = 39.8017, kLongitude = -89.6437;

// Common button for both scenes, placed by its centre. The action takes no arguments, so the
// wrapper below drops the touch event, and the second fill is the same colour at 0.7 alpha.
std::shared_ptr<Group> pill(const std::string& text, double x, double y, Color fill,
                            std::function<void()> action) {
    widget::ShapeButtonOptions o;
    o.label = text;
    o.width = 220;
    o.height = 70;
    o.cornerRadius = 35;
    o.font = {"system-bold", 28};
    o.fillColor = {Paint::solid(fill), Paint::solid({fill.r, fill.g, fill.b, 0.7})};
    o.labelColor = {{1, 1, 1, 1}, {0.9, 0.9, 0.9, 1}};
    o.x = x;
    o.y = y;
    o.onRelease = [action](const TouchEvent&) { action(); };
    return widget::newShapeButton(o);
}

class GalleryMap : public Scene {
  public:
    void create(const SceneParams&) override {
        const Device& d = Runtime::current().device();
        const double cx = d.content.width / 2.0, top = d.originY + d.statusBarHeight;
        auto bg = display::newRect(d.actualWidth, d.actualHeight);
        bg->setAnchor(0, 0);
        bg->setPosition(d.originX, d.originY);
        bg->setFill(Paint::solid({0.97, 0.97, 0.97, 1}));
        view()->insert(bg);
        auto bar = display::newRect(d.actualWidth, 100);
        bar->setAnchor(0, 0);
        bar->setPosition(d.originX, top);
        bar->setFill(Paint::gradient({0, 0.5, 1, 1}, {0.24, 0.83, 0.93, 1}, 300));
        view()->insert(bar);
        auto title = display::newText("Map view", {"system-bold", 40});
        title->setPosition(cx, top + 50);
        view()->insert(title);
        view()->insert(pill("Back", 110, top + 50, {0, 0.3, 0.7, 1},
                            [] { Runtime::current().composer().gotoScene("gallery"); }));

        // The map gets what is left after the space above it and a strip of 140 below. With an
        // origin of 0, a status bar of 40 and a height of 1280, mapTop is 170 and the map is 970
        // high, ending at 1140.
        const double mapTop = top + 130, mapHeight = d.actualHeight - (mapTop - d.originY) - 140;
        map_ = native::newMapView(cx, mapTop + mapHeight / 2, d.actualWidth - 40, mapHeight);
        view()->insert(map_);
        map_->setRegion(kLatitude, kLongitude, 0.01, 0.01);
        map_->addMarker({kLatitude, kLongitude, "12 Main St"});

        // Half of the 140 strip, so the buttons sit midway between the map and the screen's edge,
        // at 1210 in the example above.
        const double buttons = mapTop + mapHeight + 70;
        view()->insert(pill("Popup", cx - 130, buttons, {0.47, 0.35, 0.86, 1}, [] {
            log::line("Gallery: map popup opened");
            SceneOptions o;
            o.isModal = true;
            o.effect = "fade";
            o.time = 200;
            Runtime::current().composer().showOverlay("gallery.map.popup", o);
        }));
        view()->insert(pill("Centre", cx + 130, buttons, {0, 0.63, 0.47, 1},
                            [this] { map_->setCenter(kLatitude, kLongitude); }));
    }

    // Needs create() to have run, since the map is made there.
    void showMap(bool shown) { map_->setVisible(shown); }

  private:
    std::shared_ptr<MapView> map_;
};

// Over the map page: the map is hidden while it is up.
class GalleryMapPopup : public Scene {
  public:
    void create(const SceneParams&) override {
        const Device& d = Runtime::current().device();
        const double cx = d.content.width / 2.0, cy = d.content.height / 2.0;
        auto shade = display::newRect(d.actualWidth, d.actualHeight);
        shade->setAnchor(0, 0);
        shade->setPosition(d.originX, d.originY);
        shade->setFill(Paint::solid({0, 0, 0, 0.45}));
        view()->insert(shade);
        auto card = display::newRoundedRect(600, 320, 24);
        card->setPosition(cx, cy);
        card->setFill(Paint::solid({1, 1, 1, 1}));
        view()->insert(card);
        auto text = display::newText("The map hides while a popup is up.", {"system", 28}, 520);
        text->setColor(0.2, 0.2, 0.2);
        text->setPosition(cx, cy - 60);
        view()->insert(text);
        view()->insert(pill("Close", cx, cy + 80, {0, 0.47, 1, 1},
                            [] { Runtime::current().composer().hideOverlay("fade", 200); }));
    }
    // Hides the map in the Will phase, before the popup comes into view, as the map would
    // otherwise cover the card.
    void show(Phase phase, const SceneParams&) override {
        if (phase == Phase::Will) below(false);
    }
    // Waits for Did, so the map comes back only when the popup has gone and can't cover it during
    // the fade.
    void hide(Phase phase) override {
        if (phase == Phase::Did) below(true);
    }

  private:
    // The cast gives null when the popup was opened over some other scene, and then nothing is
    // done.
    void below(bool shown) {
        if (auto* map = dynamic_cast<GalleryMap*>(parentScene())) map->showMap(shown);
    }
};

}  // namespace

void registerGalleryMap(Composer& composer) {
    composer.registerScene("gallery.map", [] { return std::make_unique<GalleryMap>(); });
    composer.registerScene("gallery.map.popup", [] { return std::make_unique<GalleryMapPopup>(); });
}

}  // namespace engine::gallery
