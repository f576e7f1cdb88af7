/*
 * Builds a self-contained HTML page around a Leaflet map, with the tile address and the credit
 * text written into its script as JavaScript strings. Once loaded, the page is driven through
 * window.quilloraMap and answers through console lines that start with "quillora:" and carry the
 * map's state as JSON.
 */
#include "engine/native/MapPage.h"

#include <nlohmann/json.hpp>

namespace engine::map {

// An HTML parser ends a script at "</script" even inside a string literal. Writing "<\/script"
// hides that from it, and JavaScript still reads "\/" as a plain slash. In JSON text a '<' can
// stand only inside a string, so the backslash lands where it is a valid escape.
std::string scriptValue(const std::string& jsonText) {
    std::string out;
    out.reserve(jsonText.size());
    for (std::size_t i = 0; i < jsonText.size(); ++i) {
        out.push_back(jsonText[i]);
        if (jsonText[i] == '<' && i + 1 < jsonText.size() && jsonText[i + 1] == '/')
            out.push_back('\\');
    }
    return out;
}

namespace {
// TILES and CREDIT are placeholders that pageHtml fills in. Leaflet can't give a center or bounds
// until a view is set, so shown holds back reports until region or center has placed the map;
// markers added earlier are drawn but not reported. region takes full spans around the middle: lat
// 50 with latSpan 2 fits 49 to 51. A first center uses zoom 15, later ones keep the current zoom.
constexpr const char* kScript = R"js(
(function () {
  var map = L.map('map', {zoomControl: true, attributionControl: true});
  map.attributionControl.setPrefix(false);
  L.tileLayer(TILES, {maxZoom: 19, attribution: CREDIT}).addTo(map);
  var pins = L.layerGroup().addTo(map);
  var shown = false;
  function tell(kind) {
    var c = map.getCenter(), b = map.getBounds(), list = [];
    pins.eachLayer(function (m) { var p = m.getLatLng(); list.push([p.lat, p.lng]); });
    console.log('quillora:' + JSON.stringify({kind: kind, lat: c.lat, lon: c.lng,
      zoom: map.getZoom(), latSpan: b.getNorth() - b.getSouth(),
      lonSpan: b.getEast() - b.getWest(), markers: list}));
  }
  // The title in bold over the subtitle, as texts (never markup).
  function label(m) {
    var box = document.createElement('div'), title = document.createElement('b');
    title.textContent = m.title || '';
    box.appendChild(title);
    if (m.subtitle) {
      box.appendChild(document.createElement('br'));
      box.appendChild(document.createTextNode(m.subtitle));
    }
    return box;
  }
  window.quilloraMap = {
    region: function (lat, lon, latSpan, lonSpan) {
      map.fitBounds([[lat - latSpan / 2, lon - lonSpan / 2], [lat + latSpan / 2, lon + lonSpan / 2]],
                    {animate: false});
      shown = true;
      tell('shown');
    },
    center: function (lat, lon) {
      map.setView([lat, lon], shown ? map.getZoom() : 15, {animate: false});
      shown = true;
      tell('shown');
    },
    markers: function (list) {
      pins.clearLayers();
      list.forEach(function (m) {
        var words = [m.title, m.subtitle].filter(Boolean);
        var pin = L.marker([m.lat, m.lon], {title: words.join('\n')}).addTo(pins);
        if (words.length) {
          pin.bindTooltip(label(m), {permanent: true, direction: 'top', offset: [-16, -13]});
        }
      });
      if (shown) tell('shown');
    }
  };
  map.on('moveend', function () { if (shown) tell('moved'); });
})();
)js";
}  // namespace

std::string pageHtml(const std::string& tiles, const std::string& attribution) {
    std::string script = kScript;
    // dump adds the quotes and escapes, so the placeholder becomes a complete string literal. The
    // replace handler turns invalid UTF-8 into a replacement character, where the default would
    // throw.
    auto put = [&](const std::string& name, const std::string& value) {
        const auto at = script.find(name);
        if (at != std::string::npos)
            script.replace(at, name.size(),
                           scriptValue(nlohmann::json(value).dump(
                               -1, ' ', false, nlohmann::json::error_handler_t::replace)));
    };
    put("TILES", tiles);
    put("CREDIT", attribution);
    // The script runs as the page is parsed, so leaflet.js and the map div must come before it.
    // The Leaflet files have relative names and resolve against the address the page is loaded
    // under. The div has no content of its own and needs the explicit height to be visible.
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<link rel=\"stylesheet\" href=\"leaflet.css\"><script src=\"leaflet.js\"></script>"
           "<style>html,body,#map{margin:0;padding:0;width:100%;height:100%;"
           "background:#e8e6df}</style></head><body><div id=\"map\"></div><script>" +
           script + "</script></body></html>";
}

}  // namespace engine::map
