#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace engine {

class WebView;

// A map view. Where the runtime has a browser engine (the window runtime with Qt WebEngine) and
// Leaflet is installed, it is a real slippy map in a web view: tiles from the tile address,
// the markers, panning and zooming by touch. Elsewhere (the headless runtime) it draws a
// placeholder map of its size with the centre and the markers. The address lookup is the same
// everywhere: an HTTP GET to the geocoding address with the address text, JSON latitude and
// longitude back.
class MapView : public Group {
  public:
    MapView(double width, double height);
    ~MapView() override;

    struct Marker {
        double latitude = 0, longitude = 0;
        std::string title;
        std::string subtitle;  // a second line under the title
    };
    void setCenter(double latitude, double longitude);
    void setRegion(double latitude, double longitude, double latitudeSpan, double longitudeSpan);
    // What the map shows; on a live map they follow the user's panning and zooming too.
    double centerLatitude() const { return lat_; }
    double centerLongitude() const { return lon_; }
    double latitudeSpan() const { return latSpan_; }
    double longitudeSpan() const { return lonSpan_; }
    void addMarker(const Marker& m);
    void removeAllMarkers();
    const std::vector<Marker>& markers() const { return markers_; }
    // Whether the map is Leaflet in a browser engine (else the placeholder is drawn).
    bool isLive() const;

    // Geocodes the text: found(latitude, longitude), or failed(message) for an unknown address,
    // a failed request or a reply that is not a location. Both run as later events.
    void getAddressLocation(const std::string& address,
                            std::function<void(double latitude, double longitude)> found,
                            std::function<void(const std::string& message)> failed);

    // Where lookups go ("?address=" and the encoded text are added).
    static void setGeocodingAddress(const std::string& url);
    // Where tiles come from, a template with {z}, {x} and {y} (and {s} for a server letter),
    // and the credit the map shows for them. Maps made afterwards use them.
    static void setTileAddress(const std::string& urlTemplate, const std::string& attribution);
    // The folder of Leaflet's leaflet.js, leaflet.css and images/ (Debian's libjs-leaflet by
    // default); the page loads them from there, never from the internet.
    static void setLeafletFolder(const std::string& dir);

  private:
    void draw();
    void startLiveMap();
    void onPageMessage(const std::string& text);
    void sendRegion();
    void sendCenter();
    void sendMarkers();
    double w_, h_;
    double lat_ = 0, lon_ = 0, latSpan_ = 0.02, lonSpan_ = 0.02;
    std::vector<Marker> markers_;
    GroupRef layer_;
    std::shared_ptr<WebView> web_;
    bool pageReady_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

namespace native {
std::shared_ptr<MapView> newMapView(double x, double y, double width, double height);
}

}  // namespace engine
