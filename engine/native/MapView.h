#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

// A map view. No map service is reachable from this platform, so it draws a placeholder map
// (streets, the region's centre and the markers) of its size; the address lookup is real: an
// HTTP GET to the geocoding address with the address text, JSON latitude and longitude back.
class MapView : public Group {
  public:
    MapView(double width, double height);

    struct Marker {
        double latitude = 0, longitude = 0;
        std::string title;
        std::string subtitle;  // a second line under the title
    };
    void setCenter(double latitude, double longitude);
    void setRegion(double latitude, double longitude, double latitudeSpan, double longitudeSpan);
    double centerLatitude() const { return lat_; }
    double centerLongitude() const { return lon_; }
    void addMarker(const Marker& m);
    void removeAllMarkers();
    const std::vector<Marker>& markers() const { return markers_; }

    // Geocodes the text: found(latitude, longitude), or failed(message) for an unknown address,
    // a failed request or a reply that is not a location. Both run as later events.
    void getAddressLocation(const std::string& address,
                            std::function<void(double latitude, double longitude)> found,
                            std::function<void(const std::string& message)> failed);

    // Where lookups go ("?address=" and the encoded text are added).
    static void setGeocodingAddress(const std::string& url);

  private:
    void draw();
    double w_, h_;
    double lat_ = 0, lon_ = 0, latSpan_ = 0.02, lonSpan_ = 0.02;
    std::vector<Marker> markers_;
    GroupRef layer_;
};

namespace native {
std::shared_ptr<MapView> newMapView(double x, double y, double width, double height);
}

}  // namespace engine
