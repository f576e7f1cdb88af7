#include "engine/native/MapView.h"

#include <QUrl>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/crypto/Json.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/net/Http.h"

namespace engine {

namespace {
std::string& geocodingAddress() {
    static std::string url;
    return url;
}
}  // namespace

void MapView::setGeocodingAddress(const std::string& url) {
    geocodingAddress() = url;
}

MapView::MapView(double width, double height) : w_(width), h_(height) {
    name = "mapView";
    layer_ = Group::create();
    insert(layer_);
    draw();
}

void MapView::setCenter(double latitude, double longitude) {
    lat_ = latitude;
    lon_ = longitude;
    draw();
}

void MapView::setRegion(double latitude, double longitude, double latSpan, double lonSpan) {
    lat_ = latitude;
    lon_ = longitude;
    latSpan_ = latSpan > 0 ? latSpan : latSpan_;
    lonSpan_ = lonSpan > 0 ? lonSpan : lonSpan_;
    draw();
}

void MapView::addMarker(const Marker& m) {
    markers_.push_back(m);
    draw();
}

void MapView::removeAllMarkers() {
    markers_.clear();
    draw();
}

void MapView::draw() {
    layer_->removeChildren();
    auto clip = display::newContainer(w_, h_);
    layer_->insert(clip);
    auto land = display::newRect(w_, h_);
    land->setFillColor(0.93, 0.94, 0.91);
    clip->insert(land);
    // A street grid that moves with the centre, so panning looks like panning.
    const double step = 90;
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
    r.url =
        geocodingAddress() + "?address=" +
        QString::fromUtf8(QUrl::toPercentEncoding(QString::fromStdString(address))).toStdString();
    net::request(r, [found, fail](const net::Event& e) {
        if (e.phase != net::Phase::Ended) return;
        if (e.isError) return fail(e.response);
        const auto reply = json::decode(e.response);
        const auto& v = reply.value;
        if (reply.ok && v.is_object() && v.contains("latitude") && v.contains("longitude") &&
            v["latitude"].is_number() && v["longitude"].is_number() && e.status < 400) {
            if (found) found(v["latitude"].get<double>(), v["longitude"].get<double>());
            return;
        }
        std::string message = "Address not found";
        if (reply.ok && v.is_object()) {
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
