#pragma once

// The platform's map view in a display group, with the geocoding of an address text. The
// new-order screen places the region and the marker on `map()` itself.
//
// In the simulator a teal rectangle of the same size stands in and no map is made; without a
// map (the simulator, or a platform that gives none) every operation does nothing. A native map
// draws above every display object, so its screen hides it while a popup is up.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/native/MapView.h"

namespace ui {

class CMapView : public engine::Group {
  public:
    using Found = std::function<void(double latitude, double longitude)>;
    using Failed = std::function<void(const std::string& message)>;

    // Centred on the group's origin.
    static std::shared_ptr<CMapView> create(double width, double height);

    // The native map view, or nullptr.
    const std::shared_ptr<engine::MapView>& map() const { return map_; }
    // Geocodes the text. A failure writes "Map Error: " and the message to the log and calls
    // failed when given.
    void getAddressLocation(const std::string& address, Found found, Failed failed = nullptr);
    void showMap();
    void hideMap();

  private:
    std::shared_ptr<engine::MapView> map_;
};

}  // namespace ui
