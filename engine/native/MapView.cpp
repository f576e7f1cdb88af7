/*
 * Keeps a map's centre, spans and markers in C++ and shows them either through a Leaflet page in a
 * web view or as a drawn placeholder. The constructor makes that choice once, and web_ being set
 * is what later calls test to decide between sending a script and redrawing. Scripts are held back
 * until the page has loaded, when the current region and markers are sent together. Messages from
 * the page flow the other way and overwrite the centre and spans, so the getters follow what is on
 * screen. Address lookup is separate and touches none of this state.
 */
#include "engine/native/MapView.h"

#include <QDir>
#include <QUrl>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/json/Json.h"
#include "engine/native/MapPage.h"
#include "engine/native/WebView.h"
#include "engine/net/Http.h"

namespace engine {

namespace {
std::string& geocodingAddress() {
    static std::string url;
    return url;
}
struct TileSource {
    std::string url = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
    std::string attribution = "&copy; OpenStreetMap contributors";
};
TileSource& tileSource() {
    static TileSource t;
    return t;
}
std::string& leafletFolder() {
    static std::string dir = "/usr/share/javascript/leaflet";
    return dir;
}
// Fixed notation with five decimals, about a metre of latitude: 51.507351 becomes 51.50735. It
// serves both the scripts and the log, so a coordinate reads the same in each.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5f", v);
    return buf;
}
}  // namespace

// Read at the moment of each lookup, so a change also affects maps that already exist. While it is
// empty, lookups fail without a request.
void MapView::setGeocodingAddress(const std::string& url) {
    geocodingAddress() = url;
}

void MapView::setTileAddress(const std::string& urlTemplate, const std::string& attribution) {
    tileSource() = {urlTemplate, attribution};
}

void MapView::setLeafletFolder(const std::string& dir) {
    leafletFolder() = dir;
}

// startLiveMap comes before draw because draw leaves the layer empty once web_ is set. In the
// other order a live map would keep a placeholder behind its web view.
MapView::MapView(double width, double height) : w_(width), h_(height) {
    name = "mapView";
    layer_ = Group::create();
    insert(layer_);
    startLiveMap();
    draw();
}

MapView::~MapView() = default;

bool MapView::isLive() const {
    return web_ != nullptr;
}

// Tries to set up the Leaflet page. Each early return leaves web_ null, which is the signal for
// the placeholder, so web_ is assigned only after the last check has passed.
void MapView::startLiveMap() {
    if (!native::hasWebPageMaker()) return;  // no browser engine here: the placeholder is drawn
    const QDir folder(QString::fromStdString(leafletFolder()));
    if (!folder.exists("leaflet.js") || !folder.exists("leaflet.css")) {
        // Static, so the missing folder is logged once per process and not again for each new map.
        static bool told = false;
        if (!told)
            log::line("Map view: Leaflet is not in " + leafletFolder() +
                      ", drawing a placeholder map");
        told = true;
        return;
    }
    auto web = native::newWebView(0, 0, w_, h_);
    if (!web->page()) return;
    web_ = web;
    insert(web_);
    // The page's events reach the map only while it lives (it is being made: no weak_from_this).
    MapView* self = this;
    // alive_ is owned by the map alone, so this weak pointer expires when the map is destroyed.
    // Both callbacks must test it before they touch self, which is a raw pointer and may dangle by
    // then.
    std::weak_ptr<bool> alive = alive_;
    web_->addUrlListener([self, alive](const UrlEvent& e) {
        if (alive.expired() || e.type != "loaded" || self->pageReady_) return;
        // The flag goes up first, because the send methods do nothing without it. The region goes
        // before the markers since the page reports markers only after it has been given a place
        // to show. Later "loaded" events are ignored.
        self->pageReady_ = true;
        self->sendRegion();
        self->sendMarkers();
    });
    web_->setScriptMessageHandler([self, alive](const std::string& text) {
        if (!alive.expired()) self->onPageMessage(text);
    });
    // The trailing slash makes this a folder address. Without it, "leaflet.js" would resolve
    // against the parent of the Leaflet folder and not be found.
    const QUrl base = QUrl::fromLocalFile(folder.absolutePath() + "/");
    // Loading starts last, with both callbacks already in place, so neither the "loaded" event nor
    // the first report can be missed. The tile settings are read here, once per map.
    web_->loadHtml(map::pageHtml(tileSource().url, tileSource().attribution),
                   base.toString().toStdString());
}

// Takes over the state the page reports. Text that is not a JSON object with a numeric lat and lon
// is dropped whole; the other fields are optional. Nothing is sent back to the page from here,
// which would otherwise start a loop of moves and reports.
void MapView::onPageMessage(const std::string& text) {
    const auto decoded = json::decode(text);
    const auto& m = decoded.value;
    if (!decoded.ok || !m.is_object() || !m.contains("lat") || !m["lat"].is_number() ||
        !m.contains("lon") || !m["lon"].is_number())
        return;
    lat_ = m["lat"].get<double>();
    lon_ = m["lon"].get<double>();
    // A span that is missing, zero or negative leaves the old one standing, so the stored spans
    // stay above zero.
    if (m.contains("latSpan") && m["latSpan"].is_number() && m["latSpan"].get<double>() > 0)
        latSpan_ = m["latSpan"].get<double>();
    if (m.contains("lonSpan") && m["lonSpan"].is_number() && m["lonSpan"].get<double>() > 0)
        lonSpan_ = m["lonSpan"].get<double>();
    // What the map shows now, for the log: after the app placed it, and after the user moved it.
    const std::string kind = m.value("kind", "");
    if (kind != "shown" && kind != "moved") return;
    // Gives a line such as "Map view moved: centre 51.50735,-0.12776 zoom 15, markers
    // 51.50000,-0.12000, callouts whole". Malformed marker entries are skipped.
    std::string line = std::string(kind == "moved" ? "Map view moved: " : "Map view: ") +
                       "centre " + number(lat_) + "," + number(lon_);
    if (m.contains("zoom") && m["zoom"].is_number()) line += " zoom " + json::encode(m["zoom"]);
    line += ", markers";
    if (m.contains("markers") && m["markers"].is_array()) {
        for (const auto& p : m["markers"]) {
            if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
                line += " " + number(p[0].get<double>()) + "," + number(p[1].get<double>());
        }
    }
    // Whether the markers' callouts show whole in the map.
    if (m.contains("callouts") && m["callouts"].is_string() && m["callouts"] != "none")
        line += ", callouts " + m["callouts"].get<std::string>();
    log::line(line);
}

// Does nothing before the page is ready; the stored values go out when it loads. The spans are
// encoded in full because five decimals would turn a span of 0.000004 into zero.
void MapView::sendRegion() {
    if (!pageReady_) return;
    web_->runScript("quilloraMap.region(" + number(lat_) + "," + number(lon_) + "," +
                    json::encode(latSpan_) + "," + json::encode(lonSpan_) + ")");
}

// Moves the centre without sending spans, so a map that is already placed keeps its zoom. A call
// made before the page is ready is covered by the sendRegion that follows loading.
void MapView::sendCenter() {
    if (!pageReady_) return;
    web_->runScript("quilloraMap.center(" + number(lat_) + "," + number(lon_) + ")");
}

// Sends the whole list each time, since the page clears its pins before adding the new ones.
// Adding three markers one by one to a ready page therefore sends 1, 2 and then 3 entries.
void MapView::sendMarkers() {
    if (!pageReady_) return;
    nlohmann::json list = nlohmann::json::array();
    for (const Marker& m : markers_)
        list.push_back({{"lat", m.latitude},
                        {"lon", m.longitude},
                        {"title", m.title},
                        {"subtitle", m.subtitle}});
    web_->runScript("quilloraMap.markers(" + json::encode(list) + ")");
}

// An unchanged centre spares only the placeholder its redraw; a live map is sent the centre
// regardless.
void MapView::setCenter(double latitude, double longitude) {
    const bool same = lat_ == latitude && lon_ == longitude;
    lat_ = latitude;
    lon_ = longitude;
    if (web_) return sendCenter();
    if (!same) draw();
}

void MapView::setRegion(double latitude, double longitude, double latSpan, double lonSpan) {
    const bool same = lat_ == latitude && lon_ == longitude;
    lat_ = latitude;
    lon_ = longitude;
    const double oldLatSpan = latSpan_, oldLonSpan = lonSpan_;
    // A span of zero or less means "keep the current one": spans of 0 and 0.05 change only the
    // longitude span. This also keeps draw from dividing by zero.
    latSpan_ = latSpan > 0 ? latSpan : latSpan_;
    lonSpan_ = lonSpan > 0 ? lonSpan : lonSpan_;
    if (web_) return sendRegion();
    if (!same || latSpan_ != oldLatSpan || lonSpan_ != oldLonSpan) draw();
}

void MapView::addMarker(const Marker& m) {
    markers_.push_back(m);
    if (web_) return sendMarkers();
    draw();
}

void MapView::removeAllMarkers() {
    markers_.clear();
    if (web_) return sendMarkers();
    draw();
}

// Rebuilds the placeholder from nothing on each change. Coordinates are relative to the middle of
// the view, so x runs from -w_ / 2 to w_ / 2 and y grows downwards.
void MapView::draw() {
    layer_->removeChildren();
    if (web_) return;
    auto clip = display::newContainer(w_, h_);
    layer_->insert(clip);
    auto land = display::newRect(w_, h_);
    land->setFillColor(0.93, 0.94, 0.91);
    clip->insert(land);
    // A street grid that moves with the centre, so panning looks like panning.
    const double step = 90;
    // The grid repeats every 90 units, so only the remainder of the shift matters: a longitude of
    // 0.001 gives 40 and moves the streets 40 to the left, while 0.00225 gives 90 and looks like
    // 0. The remainder can have either sign but stays under one step, so starting a step early
    // still covers the edge.
    const double ox = std::fmod(lon_ * 40000, step), oy = std::fmod(lat_ * 40000, step);
    for (double x = -w_ / 2 - step - ox; x < w_ / 2 + step; x += step) {
        auto street = display::newRect(10, h_);
        street->setPosition(x, 0);
        street->setFillColor(1, 1, 1);
        clip->insert(street);
    }
    for (double y = -h_ / 2 - step + oy; y < h_ / 2 + step; y += step) {
        auto street = display::newRect(w_, 10);
        street->setPosition(0, y);
        street->setFillColor(1, 1, 1);
        clip->insert(street);
    }
    auto park = display::newRoundedRect(150, 110, 12);
    park->setPosition(-w_ / 4, -h_ / 5);
    park->setFillColor(0.78, 0.9, 0.75);
    clip->insert(park);
    for (const Marker& m : markers_) {
        // Offset from the centre as a fraction of the span, scaled to the view: with a span of
        // 0.02 and a width of 600, a marker 0.005 degrees east lands 150 to the right. Latitude is
        // negated because north is up.
        const double x = (m.longitude - lon_) / lonSpan_ * w_;
        const double y = -(m.latitude - lat_) / latSpan_ * h_;
        auto pin = display::newCircle(18);
        pin->setPosition(x, y - 30);
        pin->setFillColor(0.93, 0.25, 0.36);
        pin->setStrokeWidth(4);
        pin->setStrokeColor(1, 1, 1);
        clip->insert(pin);
        auto tip = display::newPolygon({-12, 0, 12, 0, 0, 22});
        tip->setPosition(x, y - 8);
        tip->setFillColor(0.93, 0.25, 0.36);
        clip->insert(tip);
        if (!m.title.empty()) {
            auto label = display::newText(m.title, {"system-bold", 22});
            label->setColor(0.2, 0.2, 0.2);
            // The title sits 70 above the point when alone and moves up to 96 when a subtitle
            // needs the place at 70.
            label->setPosition(x, y - (m.subtitle.empty() ? 70 : 96));
            clip->insert(label);
        }
        if (!m.subtitle.empty()) {
            auto label = display::newText(m.subtitle, {"system", 20});
            label->setColor(0.3, 0.3, 0.3);
            label->setPosition(x, y - 70);
            clip->insert(label);
        }
    }
    auto note = display::newText("Map preview", {"system", 20});
    note->setColor(0.45, 0.47, 0.5);
    note->setAnchor(1, 1);
    note->setPosition(w_ / 2 - 12, h_ / 2 - 8);
    clip->insert(note);
}

// Uses no member of the map, and the callbacks it passes on hold only found and failed, so an
// answer can still arrive after the map is gone. Either function may be empty.
void MapView::getAddressLocation(const std::string& address,
                                 std::function<void(double, double)> found,
                                 std::function<void(const std::string&)> failed) {
    auto fail = [failed](const std::string& message) {
        if (failed) failed(message);
    };
    if (geocodingAddress().empty()) {
        loop().post([fail] { fail("No geocoding service is set"); });  // a later event too
        return;
    }
    net::Request r;
    // Percent-encoding keeps the address a single query value: "Main & 1st" becomes
    // "Main%20%26%201st", where a bare "&" would start another parameter.
    r.url =
        geocodingAddress() + "?address=" +
        QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(address))).toStdString();
    net::request(r, [found, fail](const net::Event& e) {
        if (e.phase != net::Phase::Ended) return;
        if (e.isError) return fail(e.response);
        const auto reply = json::decode(e.response);
        const auto& v = reply.value;
        // The contains tests must come before the lookups, because indexing a const JSON object
        // with an absent key is undefined. Coordinates in a reply with status 400 or above still
        // count as a failure.
        if (reply.ok && v.is_object() && v.contains("latitude") && v.contains("longitude") &&
            v["latitude"].is_number() && v["longitude"].is_number() && e.status < 400) {
            if (found) found(v["latitude"].get<double>(), v["longitude"].get<double>());
            return;
        }
        std::string message = "Address not found";
        if (reply.ok && v.is_object()) {
            // There is no break, so when both keys hold strings, "error" wins over "message".
            for (const char* key : {"message", "error"})
                if (v.contains(key) && v[key].is_string()) message = v[key].get<std::string>();
        }
        fail(message);
    });
}

namespace native {
std::shared_ptr<MapView> newMapView(double x, double y, double width, double height) {
    auto v = std::make_shared<MapView>(width, height);
    v->setPosition(x, y);
    return v;
}
}  // namespace native

}  // namespace engine
