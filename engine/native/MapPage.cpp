/*
 * Builds the HTML page that runs a Leaflet map inside a web view. pageHtml starts from a constant
 * script, swaps two placeholder words for quoted string literals that have passed through
 * scriptValue, and wraps the result in a page with one full-size div. Once loaded, the script
 * keeps the map and its pins in its own closure and is driven through window.quilloraMap. It
 * answers with console lines that start with "quillora:", which carry the map's state back as
 * JSON.
 */
#include "engine/native/MapPage.h"

#include <nlohmann/json.hpp>

namespace engine::map {

// Copies the text and slips a backslash between "<" and "/", so "</b>" becomes "<\/b>". JSON and
// JavaScript both read "\/" as a plain slash, so the value is unchanged, but the HTML parser no
// longer sees an end tag that would close the script early. A "<" at the very end has no next
// character and is copied as it is.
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
// TILES and CREDIT are bare words that pageHtml replaces. Until region or center sets shown,
// markers places its pins without reporting, and center uses zoom 15. calloutsOutside gives a pan
// in pixels: with the map's left edge at 0 and a callout starting at 3, 3 - 8 is below 0, so dx is
// -5 and the content shifts 5 to the right. That pan can leave the reported centre a little off
// the requested one. ownPan works because an unanimated panBy fires moveend before it returns.
constexpr const char* kScript = R"js(
(function () {
  var map = L.map('map', {zoomControl: true, attributionControl: true});
  map.attributionControl.setPrefix(false);
  L.tileLayer(TILES, {maxZoom: 19, attribution: CREDIT}).addTo(map);
  var pins = L.layerGroup().addTo(map);
  var shown = false, ownPan = false;
  // How far the open callouts reach beyond the map, 8 pixels in from its edges: [x, y] to pan by.
  function calloutsOutside() {
    var box = map.getContainer().getBoundingClientRect(), dx = 0, dy = 0, margin = 8;
    pins.eachLayer(function (m) {
      var t = m.getTooltip(), el = t && t.getElement();
      if (!el) return;
      var r = el.getBoundingClientRect();
      if (r.left - margin < box.left) dx = Math.min(dx, r.left - margin - box.left);
      else if (r.right + margin > box.right) dx = Math.max(dx, r.right + margin - box.right);
      if (r.top - margin < box.top) dy = Math.min(dy, r.top - margin - box.top);
      else if (r.bottom + margin > box.bottom) dy = Math.max(dy, r.bottom + margin - box.bottom);
    });
    return [dx, dy];
  }
  // An open callout shows whole: the map pans until it does (no "moved": the user did not).
  function showCallouts() {
    var by = calloutsOutside();
    if (!by[0] && !by[1]) return;
    ownPan = true;
    map.panBy(by, {animate: false});
    ownPan = false;
  }
  function tell(kind) {
    var c = map.getCenter(), b = map.getBounds(), list = [], out = calloutsOutside();
    pins.eachLayer(function (m) { var p = m.getLatLng(); list.push([p.lat, p.lng]); });
    var callouts = 0;
    pins.eachLayer(function (m) { if (m.getTooltip()) callouts++; });
    console.log('quillora:' + JSON.stringify({kind: kind, lat: c.lat, lon: c.lng,
      zoom: map.getZoom(), latSpan: b.getNorth() - b.getSouth(),
      lonSpan: b.getEast() - b.getWest(), markers: list,
      callouts: callouts ? (out[0] || out[1] ? 'cut' : 'whole') : 'none'}));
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
      showCallouts();
      tell('shown');
    },
    center: function (lat, lon) {
      map.setView([lat, lon], shown ? map.getZoom() : 15, {animate: false});
      shown = true;
      showCallouts();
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
      if (!shown) return;
      showCallouts();
      tell('shown');
    }
  };
  map.on('moveend', function () { if (shown && !ownPan) tell('moved'); });
})();
)js";
}  // namespace

std::string pageHtml(const std::string& tiles, const std::string& attribution) {
    std::string script = kScript;
    // Replaces the first occurrence of the word with the value as a JSON string, quotes included,
    // so the script gets a valid literal whatever quotes or backslashes the setting holds. The
    // replace handler turns invalid UTF-8 into U+FFFD, where the default one would throw.
    auto put = [&](const std::string& name, const std::string& value) {
        const auto at = script.find(name);
        if (at != std::string::npos)
            script.replace(at, name.size(),
                           scriptValue(nlohmann::json(value).dump(
                               -1, ' ', false, nlohmann::json::error_handler_t::replace)));
    };
    put("TILES", tiles);
    put("CREDIT", attribution);
    // The order matters: leaflet.js defines L before the inline script uses it, and the div exists
    // before L.map looks it up. The two leaflet names are relative, so they resolve against the
    // base address given when the page is loaded.
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<link rel=\"stylesheet\" href=\"leaflet.css\"><script src=\"leaflet.js\"></script>"
           "<style>html,body,#map{margin:0;padding:0;width:100%;height:100%;"
           "background:#e8e6df}</style></head><body><div id=\"map\"></div><script>" +
           script + "</script></body></html>";
}

}  // namespace engine::map
