/*
 * Puts a native map view inside a display group and passes calls on to it. create decides once
 * whether there is a map; after that each operation checks map_ and does without it.
 */
#include "ui/common/CMapView.h"

#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/runtime/Runtime.h"
#include "ui/common/Palette.h"

namespace ui {

std::shared_ptr<CMapView> CMapView::create(double width, double height) {
    auto view = std::make_shared<CMapView>();
    view->name = "CMapView";
    if (engine::Runtime::current().device().isSimulator) {
        auto stand = engine::display::newRect(width, height);
        stand->setFillColor(palette().mapStandIn);
        view->insert(stand);
        return view;
    }
    view->map_ = engine::native::newMapView(0, 0, width, height);
    if (view->map_) view->insert(view->map_);
    return view;
}

void CMapView::getAddressLocation(const std::string& address, Found found, Failed failed) {
    // Without a map neither callback is called, so a caller must not wait for an answer.
    if (!map_) return;
    // Wrapped so a failure is logged even when failed is empty.
    map_->getAddressLocation(address, std::move(found),
                             [failed = std::move(failed)](const std::string& message) {
                                 engine::log::line("Map Error: " + message);
                                 if (failed) failed(message);
                             });
}

void CMapView::showMap() {
    if (map_) map_->setVisible(true);
}

void CMapView::hideMap() {
    if (map_) map_->setVisible(false);
}

}  // namespace ui
