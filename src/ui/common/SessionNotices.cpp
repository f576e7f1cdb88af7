/*
 * Turns session events into notices for the user: an alert when a queued change is refused, and a
 * banner with a system notification when new orders arrive. attachSessionNotices registers the two
 * listeners, and the rest runs from them. One banner is up at a time, recorded with its timer in a
 * single shared place; a new banner, a tap and the timeout all clear it through removeBanner.
 */
#include "ui/common/SessionNotices.h"

#include "core/DateText.h"
#include "core/Navigation.h"
#include "core/SceneNames.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "engine/runtime/Runtime.h"
#include "models/UserRules.h"
#include "modules/session/UserSession.h"
#include "ui/common/OutboxListView.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace ui {

namespace {

using nlohmann::json;

// The group belongs to the display, so it is held weakly and may already be gone. A timer of 0
// means none is running.
struct Banner {
    std::weak_ptr<engine::Group> group;
    std::uint64_t timer = 0;
};
Banner& banner() {
    static Banner b;
    return b;
}

void removeBanner() {
    Banner& b = banner();
    if (auto g = b.group.lock(); g && !g->isRemoved()) g->removeSelf();
    b.group.reset();
    // The timer has to go with its banner: its callback removes whichever banner is current, so
    // one left running would cut the next banner short.
    if (b.timer && engine::hasLoop()) engine::loop().cancel(b.timer);
    b.timer = 0;
}

void openNewOrder(const json& record) {
    removeBanner();
    engine::SceneOptions options;
    options.params = {{"order", record}};
    gotoScene(kNewOrderScene, options);
}

void showBanner(const std::string& text, const json& record) {
    if (!engine::Runtime::exists()) return;
    // Clears the old banner and its timer before the shared record is filled again below.
    removeBanner();
    const ScreenMetrics s = screen();
    auto g = engine::Group::create();
    g->name = "newOrderBanner";
    g->accessRole = engine::AccessRole::Button;
    g->accessName = text;
    const double width = s.screenWidth - 40;
    auto label = engine::display::newText(text, type().sessionNotice, width - 60, 0, "left");
    label->setColor(palette().text.sessionNoticeText);
    label->setAnchor(0, 0);
    // The label is made first because its height sets the card's, with 20 above and below: a label
    // 50 high gives the minimum of 110, one 100 high gives 140.
    const double height = std::max(110.0, label->height() + 40);
    auto card = engine::display::newRoundedRect(width, height, 18);
    card->setAnchor(0, 0);
    card->setFill(engine::Paint::solid(palette().sessionNotice));
    g->insert(card);
    label->setPosition(30, 20);
    g->insert(label);
    g->setPosition(s.screenLeft + 20, s.statusBarHeight + 12);
    // Claims the touch, so that it does not also act on the scene under the banner.
    g->addTouchListener([](const engine::TouchEvent&) { return true; });
    // The record is copied into the handler, since the tap comes long after showBanner has
    // returned.
    g->addTapListener([record](const engine::TapEvent&) {
        // After this event: the tap must not reach the scene that opens.
        engine::loop().post([record] { openNewOrder(record); });
        return true;
    });
    engine::Runtime::current().topLayer()->insert(g);
    banner().group = g;
    banner().timer = engine::loop().setBackgroundTimeout(kBannerMs, [] {
        // This timer has just fired, so its number is cleared first and removeBanner does not try
        // to cancel it.
        banner().timer = 0;
        removeBanner();
    });
}

}  // namespace

std::string refusedMessage(const std::string& place, const std::string& change,
                           const std::string& message) {
    // For example, place "Smith", change "Accept order" and message "Already taken" give "Smith —
    // Accept order: Already taken".
    return place + " — " + change + ": " + message;
}

std::string newOrderText(const OrderModel& order) {
    // An order without a name leaves that part of the text empty.
    return "New " + getLanguageText("ORDER", true) + " near you: " + order.name().value_or("") +
           ", pickup " + toDate(order.pickup_time(), order.pickup_time_end());
}

void attachSessionNotices(session::UserSession& session) {
    session.outbox().addListener([](const outbox::Outbox::Notice& n) {
        // Other outbox events pass without a notice.
        if (n.event != outbox::Outbox::Event::Refused) return;
        engine::native::showAlert(
            kRefusedTitle,
            refusedMessage(OutboxListView::placeOf(n.change), n.change.label, n.change.refusal),
            {"Ok"});
    });
    session.newOrders().addListener([](const NewOrdersWatch::Look& look) {
        // A look that found nothing new shows nothing, and the check also makes front() below
        // valid.
        if (look.arrived.empty()) return;
        const OrderModel& first = look.arrived.front().model();
        std::string text = newOrderText(first);
        // Only the first order is described and opened by a tap; the others are counted, so three
        // arrivals add " (+2 more)".
        if (look.arrived.size() > 1)
            text += " (+" + std::to_string(look.arrived.size() - 1) + " more)";
        showBanner(text, first.toRecord());
        // Sent as well as the banner, and without the count of further orders.
        engine::native::showNotification("New " + getLanguageText("ORDER", true) + " near you",
                                         first.name().value_or("") + ", pickup " +
                                             toDate(first.pickup_time(), first.pickup_time_end()));
    });
}

}  // namespace ui
