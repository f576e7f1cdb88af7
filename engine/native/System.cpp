/*
 * Shows a busy spinner on the runtime's top layer and hands links, text messages and notifications
 * to the runtime. The display tree owns the spinner; this code keeps a weak reference, the id of
 * its frame listener and the loop generation it was made under, so a spinner of an earlier loop is
 * not taken for the current one. A text message is built as a link and passes the same scheme
 * check as other links.
 */
#include "engine/native/System.h"

#include "engine/core/AsciiText.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/display/Shapes.h"
#include "engine/native/Alerts.h"
#include "engine/native/NativeField.h"
#include "engine/runtime/Runtime.h"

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

// The order of insertion matters: the card is child 0 and the spokes child 1, which is the index
// the frame listener turns.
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
        // Opacity climbs from 0.25 at the first bar to 1 at the twelfth, which gives the ring its
        // fading tail.
        bar->setFill(Paint::solid({1, 1, 1, 0.25 + 0.75 * i / 11.0}));
        // An anchor beyond 1 lies outside the bar (1.8 * 26 = 46.8 along its height), so the bars
        // turn about a shared centre and leave a hole there.
        bar->setAnchor(0.5, 1.8);
        bar->setRotation(i * 30);
        spokes->insert(bar);
    }
    g->insert(spokes);
    rt.topLayer()->insert(g);
    return g;
}

}  // namespace

void setActivityIndicator(bool on) {
    if (!Runtime::exists()) return;
    Runtime& rt = Runtime::current();
    Indicator& ind = indicator();
    auto g = ind.group.lock();
    if (g && (g->isRemoved() || ind.generation != loopGeneration())) g.reset();
    // Beside the frame lines, so a benchmark sees when a load's answer was handled and times
    // the frame that follows (the rows of a list).
    if (rt.frameLogOn() && on != static_cast<bool>(g)) {
        std::printf("activity %s\n", on ? "on" : "off");
        std::fflush(stdout);
    }
    if (on) {
        if (!g) {
            g = buildIndicator(rt);
            ind.group = g;
            ind.generation = loopGeneration();
            std::weak_ptr<Group> weak = g;
            // Turns a step every frame, like the system's spinner.
            ind.frame = rt.loop().addFrameListener([weak](double now) {
                // The angle comes from the clock, not the frame count, so speed does not depend on
                // frame rate. At now = 250, floor(250 / 83) = 3 gives 90 degrees; twelve steps
                // make a full turn.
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
    // Without a colon the scheme stays empty and is refused. Lowering the case lets "HTTPS:"
    // match.
    const auto colon = url.find(':');
    const std::string scheme =
        colon == std::string::npos ? "" : text::toLowerAscii(url.substr(0, colon));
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
        // Bytes are read as unsigned because std::isalnum is undefined for negative values. A
        // space becomes "%20", so "&" or "#" in the text cannot end the body early.
        for (unsigned char c : body) {
            if (std::isalnum(c))
                url += static_cast<char>(c);
            else
                text::appendPercentEscape(url, c);
        }
    }
    return openURL(url);
}

bool showNotification(const std::string& title, const std::string& text) {
    if (!Runtime::exists()) return false;
    return Runtime::current().notify(title, text);
}

}  // namespace engine::native
