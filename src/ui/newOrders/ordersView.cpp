/*
 * Runs the list of unaccepted orders for the user's location. Rows come from the kept answer, from
 * the screen's own request or from a look of the session's watch, and each goes through working_,
 * sorted by pickup, to the list. keptAt_ is set while the rows are the kept copy, and waiting_
 * while a request is out. show begins the guard before it binds callbacks to it; hide ends it and
 * gives the listener back.
 */
#include "ui/newOrders/ordersView.h"

#include "Services/OrdersApi.h"
#include "core/DateText.h"
#include "core/Globals.h"
#include "core/Navigation.h"
#include "core/Utils.h"
#include "engine/display/Shapes.h"
#include "engine/native/System.h"
#include "models/UserModel.h"
#include "models/UserRules.h"
#include "modules/session/UserSession.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"
#include "ui/newOrders/WorkingList.h"
#include "ui/newOrders/orderItem.h"

using nlohmann::json;

namespace newOrders {

std::string ordersView::title() {
    return "New " + getLanguageText("ORDER") + "s";
}

void ordersView::create(const engine::SceneParams&) {
    const ui::ScreenMetrics s = ui::screen();
    ui::addScreenBackground(view(), ui::palette().listGround);

    const double barBottom = s.statusBarHeight + 100;
    // The empty list's hint fills the list, a little above its middle.
    list_ = ui::OrderRowsList::create(
        {s.screenLeft, barBottom, s.screenWidth, s.screenHeight - 150}, "newOrdersList",
        [](const engine::GroupRef& row, const BatchOrder& order, double width, double height) {
            orderItem::build(row, order.model(), width, height);
        },
        std::make_shared<ui::NoOrdersRow>(
            ui::NoOrdersRow::Look{ui::type().newOrdersEmpty, 0.35, true}));
    list_->setTouchCallback([this](const BatchOrder& order) { open(order); });
    view()->insert(list_);

    bar_ = ui::topbar::create(view());
    back_ = ui::CElements::getBackButton([] { gotoScene(kDashboardScene); });
    back_->setY(s.statusBarHeight + 50);
    view()->insert(back_);
    refresh_ = ui::CElements::getRefreshButton([this] { refresh(); });
    refresh_->setPosition(s.screenRight - 60, s.statusBarHeight + 50);
    view()->insert(refresh_);
    band_ = ui::OfflineBand::create(ui::OfflineBand::bottomTop());
    view()->insert(band_);
}

namespace {
// Null when nobody is signed in or the user has no location.
json locationOf() {
    const auto location = globalUserModel ? globalUserModel->location_id() : std::nullopt;
    return location ? json(*location) : json();
}
// Built from the same location as the request, so an answer kept for one location is not recalled
// for another.
std::string listKey() {
    return LastKnown::key(OrdersApi::GETUNASSIGNED, {{"location_id", locationOf()}});
}
}  // namespace

void ordersView::showRows(const std::shared_ptr<OrderBatch>& batch) {
    // insertAllByPickup adds to what the vector holds, so the old rows have to go first.
    working_.clear();
    insertAllByPickup(working_, batch->orders());
    list_->setData(working_);
    list_->scrollToY(0, 0);
}

void ordersView::onLook(const std::shared_ptr<OrderBatch>& batch) {
    // While the screen's own request is out a look is dropped, because that request draws its own
    // answer.
    if (!shown_.showing() || waiting_ || !batch) return;
    keptAt_.reset();
    band_->setText("");
    showRows(batch);
}

void ordersView::show(engine::Phase phase, const engine::SceneParams&) {
    if (phase != engine::Phase::Will) return;
    // Begun before the request below, whose callbacks are bound to this guard.
    shown_.begin();
    bar_->top_txt->setText(title());
    band_->setText("");
    keptAt_.reset();
    session::UserSession* s = session::UserSession::current();
    // A first visit shows what the phone last knew while the list loads.
    if (s && list_->data().empty())
        if (auto kept = s->answers().recall(listKey()))
            if (auto batch = OrderBatch::fromReply(kept->text, OrderBatch::Reading::sortKeys);
                batch && batch->isOk()) {
                showRows(batch);
                // Has to be set before requestOrders, which reads it to decide whether working_ is
                // emptied.
                keptAt_ = kept->savedAt;
            }
    if (s) {
        // The listener's number belongs to this session's watch, so the session's serial is
        // remembered with it.
        watchSession_ = s->serial();
        watchListener_ = s->newOrders().addListener(
            [this](const NewOrdersWatch::Look& look) { onLook(look.batch); });
    }
    requestOrders();
    list_->scrollToY(0, 0);
}

void ordersView::hide(engine::Phase phase) {
    if (phase != engine::Phase::Will) return;
    shown_.end();
    session::UserSession* s = session::UserSession::current();
    // With another session current, the stored number means nothing to its watch and is just
    // forgotten.
    if (s && s->serial() == watchSession_) s->newOrders().removeListener(watchListener_);
    watchListener_ = watchSession_ = 0;
    // An answer that comes after the provider left is not waited for.
    if (waiting_) engine::native::setActivityIndicator(false);
    waiting_ = false;
}

void ordersView::refresh() {
    requestOrders();
}

void ordersView::requestOrders() {
    // Only working_ is emptied; the list gets no setData, so its rows stay on screen. Kept rows
    // wait in working_ until a good answer comes, and onAnswer clears them then. Either way the
    // fresh orders go into an empty vector.
    if (!keptAt_) working_.clear();
    // After two quick refreshes only the second tag is the latest, so the first answer leaves the
    // rows and the indicator alone.
    const LatestOnly::Tag tag = loads_.begin();
    waiting_ = true;
    engine::native::setActivityIndicator(true);
    OrdersApi::init().getNewOrders(
        locationOf(),
        RawReply{shown_.bind([this, tag](const std::string& text, RequestId) {
                     auto batch = OrderBatch::fromReply(text, OrderBatch::Reading::sortKeys);
                     if (batch && batch->isOk())
                         if (session::UserSession* s = session::UserSession::current()) {
                             // A good answer is stored before its tag is checked, so that of an
                             // overtaken request is kept too.
                             s->answers().keep(listKey(), text);
                             // For the latest request waiting_ is still set here, so onLook would
                             // ignore a look reported from inside this call.
                             s->newOrders().seen(*batch);
                         }
                     onAnswer(tag, batch);
                 }),
                 shown_.bind([this, tag](RequestId) { onNoNetwork(tag); })});
}

void ordersView::onNoNetwork(LatestOnly::Tag tag) {
    if (!loads_.isLatest(tag)) return;
    waiting_ = false;
    engine::native::setActivityIndicator(false);
    // The band tells the age of kept rows only; after a good answer keptAt_ is empty and a failed
    // refresh leaves the band as it is.
    if (keptAt_) band_->setText(ui::asOfText(*keptAt_, wallClockNow()));
}

void ordersView::onAnswer(LatestOnly::Tag tag, const std::shared_ptr<OrderBatch>& batch) {
    if (!loads_.isLatest(tag)) return;
    waiting_ = false;
    engine::native::setActivityIndicator(false);
    // A refused or unreadable answer ends the wait but leaves the rows and the band as they were.
    if (!batch || !batch->isOk()) return;
    if (keptAt_) working_.clear();  // the kept rows give way to the fresh ones
    keptAt_.reset();
    band_->setText("");
    insertAllByPickup(working_, batch->orders());
    list_->setData(working_);
    // Every answer is a new list: it starts at the top.
    list_->scrollToY(0, 0);
}

void ordersView::open(const BatchOrder& order) {
    engine::SceneOptions options;
    // The whole record travels, not just its number, in the same form OrderView uses for an
    // unaccepted order.
    options.params = {{"order", order.model().toRecord()}};
    gotoScene(kNewOrderScene, options);
}

}  // namespace newOrders
