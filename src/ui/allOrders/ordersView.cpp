/*
 * Builds a paged order list and keeps it in step with the server's answers. Showing, refreshing
 * and "Load More" all end in load(), which turns the activity indicator on and sends one request;
 * the reply comes back through onAnswer(), where pages_ decides whether it still counts before the
 * rows are replaced. shown_ ties the replies to the current visit, so show() must begin it before
 * loading and hide() ends it.
 */
#include "ui/allOrders/ordersView.h"

#include "Services/OrdersApi.h"
#include "core/Globals.h"
#include "core/Navigation.h"
#include "engine/native/System.h"
#include "models/UserModel.h"
#include "models/UserRules.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/orderItem.h"

using nlohmann::json;

namespace allOrders {

std::string ordersView::title() {
    return "All " + getLanguageText("ORDER") + "s";
}

void ordersView::create(const engine::SceneParams&) {
    const ui::ScreenMetrics s = ui::screen();
    ui::addScreenBackground(view(), ui::palette().listGround);
    const double barBottom = s.statusBarHeight + 100;
    auto more = std::make_shared<ui::LoadMoreRow>(shown_.whileAlive([this] { loadMore(); }));
    list_ =
        ui::OrderRowsList::create({s.screenLeft, barBottom, s.screenWidth, s.screenHeight - 150},
                                  "allOrdersList", ui::orderItem::build, std::move(more));
    list_->setTouchCallback(
        [](const BatchOrder& order) { ui::openOrderScreen(order, kSceneName); });
    view()->insert(list_);

    bar_ = ui::topbar::create(view());
    back_ = ui::CElements::getBackButton([] { gotoScene(kDashboardScene); });
    back_->setY(s.statusBarHeight + 50);
    view()->insert(back_);
    refresh_ = ui::CElements::getRefreshButton(shown_.whileAlive([this] { refresh(); }));
    refresh_->setPosition(s.screenRight - 60, s.statusBarHeight + 50);
    view()->insert(refresh_);
}

void ordersView::show(engine::Phase phase, const engine::SceneParams&) {
    if (phase != engine::Phase::Will) return;
    shown_.begin();
    bar_->top_txt->setText(title());
    // Rows of the last visit stay on screen until an answer arrives, since setData() is called
    // from onAnswer() alone.
    load(pages_.restart());
    list_->scrollToY(0, 0);
}

void ordersView::hide(engine::Phase phase) {
    if (phase != engine::Phase::Will) return;
    shown_.end();
    // The reply that would have turned the indicator off no longer gets through once shown_ has
    // ended, so it is turned off here. The wait is checked before abandon() gives the page up.
    if (pages_.waiting()) engine::native::setActivityIndicator(false);
    pages_.abandon();
}

void ordersView::refresh() {
    load(pages_.restart());
    list_->scrollToY(0, 0);
}

void ordersView::loadMore() {
    if (auto request = pages_.next()) load(*request);
}

void ordersView::load(const PagedOrders::Request& request) {
    engine::native::setActivityIndicator(true);
    // Without a user or a site id the request carries a JSON null as its site.
    const auto site = globalUserModel ? globalUserModel->site_id() : std::nullopt;
    OrdersApi::init().getAllOrders(
        site ? json(*site) : json(), request.page,
        RawReply{shown_.bind(
            [this, request](const std::string& text, RequestId) { onAnswer(request, text); })});
}

void ordersView::onAnswer(const PagedOrders::Request& request, const std::string& text) {
    // An outdated answer returns before the indicator is touched: if page 1 of round 1 arrives
    // after a refresh, the indicator stays on for page 0 of round 2, which is still on its way.
    if (!pages_.arrive(request, OrderBatch::fromReply(text))) return;
    engine::native::setActivityIndicator(false);
    list_->setData(pages_.orders());
}

}  // namespace allOrders
