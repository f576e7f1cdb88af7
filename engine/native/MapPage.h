#pragma once

// The page a live map view shows in the browser engine: Leaflet from a local folder, tiles
// from an address template. Private to the map view.
//
// The page offers quilloraMap.region(lat, lon, latSpan, lonSpan), quilloraMap.center(lat, lon)
// and quilloraMap.markers([{lat, lon, title}]) to the view's scripts, and posts what it shows
// as "quillora:" + JSON: {"kind": "shown" | "moved", "lat", "lon", "zoom", "latSpan",
// "lonSpan", "markers": [[lat, lon], ...]}; "moved" follows the user's panning and zooming.

#include <string>

namespace engine::map {

// tiles: a template such as "http://127.0.0.1:8080/tiles/{z}/{x}/{y}.png"; attribution: the
// credit shown in the corner (markup allowed, it is a setting).
std::string pageHtml(const std::string& tiles, const std::string& attribution);

// A JSON value that is safe inside a <script> element too ("</" is written "<\/").
std::string scriptValue(const std::string& jsonText);

}  // namespace engine::map
