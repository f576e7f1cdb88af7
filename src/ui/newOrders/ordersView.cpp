#include "ui/newOrders/ordersView.h"

#include "Services/OrdersApi.h"
#include "core/Globals.h"
#include "core/Navigation.h"
#include "core/Utils.h"
#include "engine/display/Shapes.h"
#include "engine/native/System.h"
#include "models/UserModel.h"
#include "models/UserRules.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Paints.h"
#include "ui/common/Screen.h"
#include "ui/newOrders/WorkingList.h"
#include "ui/newOrders/orderItem.h"

using nlohmann::json;

namespace newOrders {

std::string ordersView::title() {
    return "New " + getLanguageText("ORDER") + "s";
}

void ordersView::create(const engine::SceneParams&) {
    const ui::ScreenMetrics s = ui::screen();
    ui::addScreenBackground(view(), ui::grey(0.95));

    const double barBottom = s.statusBarHeight + 100;
    // The empty list's hint fills the list, a little above its middle.
    list_ = ui::OrderRowsList::create(
        {s.screenLeft, barBottom, s.screenWidth, s.screenHeight - 150}, "newOrdersList",
        [](const engine::GroupRef& row, const BatchOrder& order, double width, double height) {
            orderItem::build(row, order.model(), width, height);
        },
        std::make_shared<ui::NoOrdersRow>(ui::NoOrdersRow::Look{34, 0.35, true}));
    list_->setTouchCallback([this](const BatchOrder& order) { open(order); });
    view()->insert(list_);

    bar_ = ui::topbar::create(view());
    back_ = ui::CElements::getBackButton([] { gotoScene(kDashboardScene); });
    back_->setY(s.statusBarHeight + 50);
    view()->insert(back_);
    refresh_ = ui::CElements::getRefreshButton([this] { refresh(); });
    refresh_->setPosition(s.screenRight - 60, s.statusBarHeight + 50);
    view()->insert(refresh_);
}

void ordersView::show(engine::Phase phase, const engine::SceneParams&) {
    if (phase != engine::Phase::Will) return;
    shown_.begin();
    bar_->top_txt->setText(title());
    requestOrders();
    list_->scrollToY(0, 0);
}

void ordersView::hide(engine::Phase phase) {
    if (phase != engine::Phase::Will) return;
    shown_.end();
    // An answer that comes after the provider left is not waited for.
    if (waiting_) engine::native::setActivityIndicator(false);
    waiting_ = false;
}

void ordersView::refresh() {
    requestOrders();
}

void ordersView::requestOrders() {
    working_.clear();
    const LatestOnly::Tag tag = loads_.begin();
    waiting_ = true;
    engine::native::setActivityIndicator(true);
    const auto location = globalUserModel ? globalUserModel->location_id() : std::nullopt;
    OrdersApi::init().getNewOrders(
        location ? json(*location) : json(),
        RawReply{shown_.bind([this, tag](const std::string& text, RequestId) {
            onAnswer(tag, OrderBatch::fromReply(text, OrderBatch::Reading::sortKeys));
        })});
}

void ordersView::onAnswer(LatestOnly::Tag tag, const std::shared_ptr<OrderBatch>& batch) {
    if (!loads_.isLatest(tag)) return;
    waiting_ = false;
    engine::native::setActivityIndicator(false);
    if (!batch || !batch->isOk()) return;
    insertAllByPickup(working_, batch->orders());
    list_->setData(working_);
    // Every answer is a new list: it starts at the top.
    list_->scrollToY(0, 0);
}

void ordersView::open(const BatchOrder& order) {
    engine::SceneOptions options;
    options.params = {{"order", order.model().toRecord()}};
    gotoScene(kNewOrderScene, options);
}

}  // namespace newOrders
