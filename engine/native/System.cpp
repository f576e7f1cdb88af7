#include "engine/native/System.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/display/Shapes.h"
#include "engine/driver/Driver.h"
#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"

namespace engine::native {

namespace {

struct Indicator {
    std::weak_ptr<Group> group;
    ListenerId frame = 0;
    std::uint64_t generation = 0;
};
Indicator& indicator() {
    static Indicator i;
    return i;
}

GroupRef buildIndicator(Runtime& rt) {
    const Device& d = rt.device();
    auto g = Group::create();
    g->name = "activityIndicator";
    g->setPosition(d.content.width / 2.0, d.content.height / 2.0);
    auto card = display::newRoundedRect(150, 150, 24);
    card->setFill(Paint::solid({0, 0, 0, 0.6}));
    g->insert(card);
    auto spokes = Group::create();
    spokes->name = "spokes";
    for (int i = 0; i < 12; ++i) {
        auto bar = display::newRoundedRect(8, 26, 4);
        bar->setFill(Paint::solid({1, 1, 1, 0.25 + 0.75 * i / 11.0}));
        bar->setAnchor(0.5, 1.8);
        bar->setRotation(i * 30);
        spokes->insert(bar);
    }
    g->insert(spokes);
    rt.topLayer()->insert(g);
    return g;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

void setActivityIndicator(bool on) {
    if (!Runtime::exists()) return;
    Runtime& rt = Runtime::current();
    Indicator& ind = indicator();
    auto g = ind.group.lock();
    if (g && (g->isRemoved() || ind.generation != loopGeneration())) g.reset();
    if (on) {
        if (!g) {
            g = buildIndicator(rt);
            ind.group = g;
            ind.generation = loopGeneration();
            std::weak_ptr<Group> weak = g;
            // Turns a step every frame, like the system's spinner.
            ind.frame = rt.loop().addFrameListener([weak](double now) {
                if (auto gg = weak.lock(); gg && gg->isVisible() && gg->numChildren() > 1)
                    gg->child(1)->setRotation(std::floor(now / 83.0) * 30);
            });
        }
        g->setVisible(true);
        g->toFront();
    } else if (g) {
        rt.loop().removeFrameListener(ind.frame);
        g->removeSelf();
        ind.group.reset();
    }
}

bool activityIndicatorOn() {
    auto g = indicator().group.lock();
    return g && !g->isRemoved() && g->isVisible() && indicator().generation == loopGeneration();
}

bool openURL(const std::string& url) {
    const auto colon = url.find(':');
    const std::string scheme = colon == std::string::npos ? "" : lower(url.substr(0, colon));
    static const char* allowed[] = {"http", "https", "tel", "sms", "mailto"};
    if (std::none_of(std::begin(allowed), std::end(allowed),
                     [&](const char* a) { return scheme == a; })) {
        log::line("Refused to open a link with scheme '" + scheme + "'");
        return false;
    }
    if (!Runtime::exists()) return false;
    return Runtime::current().openURL(url);
}

bool showSMSPopup(const std::vector<std::string>& to, const std::string& body) {
    std::string url = "sms:";
    for (std::size_t i = 0; i < to.size(); ++i) url += (i ? "," : "") + to[i];
    if (!body.empty()) {
        url += "?body=";
        static const char* hex = "0123456789ABCDEF";
        for (unsigned char c : body) {
            if (std::isalnum(c)) {
                url += static_cast<char>(c);
            } else {
                url += '%';
                url += hex[c >> 4];
                url += hex[c & 15];
            }
        }
    }
    return openURL(url);
}

namespace {

// Shown fields in reading order: top to bottom, then left to right.
std::vector<NativeField*> shownFields() {
    std::vector<NativeField*> out;
    for (NativeField* f : liveFields())
        if (f->isShown()) out.push_back(f);
    std::stable_sort(out.begin(), out.end(), [](NativeField* a, NativeField* b) {
        const Point pa = a->localToContent({0, 0}), pb = b->localToContent({0, 0});
        if (std::abs(pa.y - pb.y) > 1) return pa.y < pb.y;
        return pa.x < pb.x;
    });
    return out;
}

NativeField* findField(const std::string& which, std::string& error) {
    const auto fields = shownFields();
    for (NativeField* f : fields)
        if (f->placeholder == which) return f;
    if (!which.empty() && std::all_of(which.begin(), which.end(), ::isdigit)) {
        const std::size_t n = std::stoul(which);
        if (n >= 1 && n <= fields.size()) return fields[n - 1];
        error = "there are " + std::to_string(fields.size()) + " fields on screen, not " + which;
        return nullptr;
    }
    error = "no field on screen has the placeholder \"" + which + "\"";
    return nullptr;
}

}  // namespace

void installDriverHooks() {
    DriverNativeHooks& h = installedNativeHooks();
    h.type = [](const std::string& which, const std::string& text) -> std::string {
        std::string error;
        NativeField* f = findField(which, error);
        if (!f) return error;
        if (!f->isEditable) return "the field \"" + which + "\" is not editable";
        f->userFocus();
        f->userType(text);
        return "";
    };
    h.submit = [](const std::string& which) -> std::string {
        std::string error;
        NativeField* f = findField(which, error);
        if (!f) return error;
        f->userSubmit();
        return "";
    };
    h.pressAlertButton = [](const std::string& label) -> std::string {
        const Alert* a = topAlert();
        if (!a) return "no alert is shown";
        for (std::size_t i = 0; i < a->buttons.size(); ++i)
            if (a->buttons[i] == label) {
                pressAlertButton(static_cast<int>(i) + 1);
                return "";
            }
        std::string have;
        for (const auto& b : a->buttons) have += (have.empty() ? "" : ", ") + b;
        return "the alert \"" + a->title + "\" has no button \"" + label + "\" (" + have + ")";
    };
    h.topAlertTitle = []() -> std::string {
        const Alert* a = topAlert();
        return a ? a->title : "";
    };
    h.showsText = [](const std::string& text) {
        for (NativeField* f : shownFields())
            if (!f->isSecure && f->text().find(text) != std::string::npos) return true;
        if (const Alert* a = topAlert())
            return a->title.find(text) != std::string::npos ||
                   a->message.find(text) != std::string::npos;
        return false;
    };
    h.dump = []() {
        std::vector<std::string> lines;
        for (NativeField* f : shownFields()) {
            const Point p = f->localToContent({0, 0});
            lines.push_back(std::string(f->isMultiline() ? "text box" : "text field") + " \"" +
                            (f->isSecure ? std::string(f->text().size(), '*') : f->text()) +
                            "\" placeholder \"" + f->placeholder + "\" at " +
                            std::to_string(std::lround(p.x)) + "," +
                            std::to_string(std::lround(p.y)));
        }
        if (const Alert* a = topAlert()) {
            std::string b;
            for (const auto& x : a->buttons) b += " [" + x + "]";
            lines.push_back("alert \"" + a->title + "\" \"" + a->message + "\"" + b);
        }
        return lines;
    };
}

}  // namespace engine::native
