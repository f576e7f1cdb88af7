/*
 * Loads the provider's orders each time the screen shows and draws them by tab, with the last good
 * answer standing in until the server replies. Reply text, fresh or kept, goes through OrderBatch
 * and workingList into working_, and tabOrders picks the rows for list_ from there, after
 * searchOrders when a search is applied. Each load takes a tag from loads_ and binds its callbacks
 * to shown_, so onAnswer and onNoNetwork act just for the newest request of the current showing.
 * keptAt_ is set while working_ holds the kept copy, which decides what a lost network leaves on
 * screen.
 */
#include "ui/myOrders/ordersView.h"

#include "Services/OrdersApi.h"
#include "core/DateText.h"
#include "core/Globals.h"
#include "core/Navigation.h"
#include "engine/json/Json.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "models/UserModel.h"
#include "models/UserRules.h"
#include "modules/session/UserSession.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/orderItem.h"
#include "ui/myOrders/OrderTabs.h"

using nlohmann::json;

namespace myOrders {

namespace {

// Anything but a stored 2, including no stored value at all, gives the open tab.
int rememberedTab() {
    const json* tab = member(data_obj, "myorders_tab");
    return tab && *tab == kHistoryTab ? kHistoryTab : kOpenTab;
}

}  // namespace

std::string ordersView::title() {
    if (serviceRequestMode()) return "My Requests";
    return "My " + getLanguageText("ORDER") + "s";
}

void ordersView::create(const engine::SceneParams&) {
    const ui::ScreenMetrics s = ui::screen();
    ui::addScreenBackground(view(), ui::palette().listGround);
    const double barBottom = s.statusBarHeight + 100;
    const double listTop = barBottom + ListBar::kHeight;
    list_ = ui::OrderRowsList::create(
        {s.screenLeft, listTop, s.screenWidth, s.screenBottom - listTop}, "myOrdersList",
        ui::orderItem::build, std::make_shared<ui::NoOrdersRow>(ui::NoOrdersRow::Look{}));
    list_->setTouchCallback(
        [](const BatchOrder& order) { ui::openOrderScreen(order, kSceneName); });
    view()->insert(list_);

    // The actions read working_ when they run, not now, so a tab tapped later draws from the
    // newest answer.
    tabBar_ = ListBar::create(
        {[this] { showTab(kOpenTab, working_); }, [this] { showTab(kHistoryTab, working_); }});
    tabBar_->setY(barBottom);
    view()->insert(tabBar_);

    bar_ = ui::topbar::create(view());
    // The title moves left to make room for the search field.
    bar_->top_txt->setAnchor(0, 0.5);
    bar_->top_txt->setX(s.screenLeft + 130);
    back_ = ui::CElements::getBackButton([] { gotoScene(kDashboardScene); });
    back_->setY(s.statusBarHeight + 50);
    view()->insert(back_);
    buildSearch();
    band_ = ui::OfflineBand::create(ui::OfflineBand::bottomTop());
    view()->insert(band_);
}

namespace {
// Reading and writing the kept answer both build the key here, so a copy is found again only under
// the same provider id. Without an id the key carries a null.
std::string listKey() {
    const auto user = globalUserModel ? globalUserModel->id() : std::nullopt;
    return LastKnown::key(OrdersApi::GETBYPROVIDER, {{"provider_id", user ? json(*user) : json()}});
}
}  // namespace

// False leaves working_ and keptAt_ untouched: both are set only once the kept text has parsed and
// its batch is ok.
bool ordersView::showKept() {
    session::UserSession* s = session::UserSession::current();
    if (!s) return false;
    std::optional<LastKnown::Answer> kept = s->answers().recall(listKey());
    if (!kept) return false;
    const std::shared_ptr<OrderBatch> batch = OrderBatch::fromReply(kept->text);
    if (!batch || !batch->isOk()) return false;
    working_ = myOrders::workingList(batch->orders());
    keptAt_ = kept->savedAt;
    return true;
}

void ordersView::buildSearch() {
    const ui::ScreenMetrics s = ui::screen();
    search_ = ui::SearchField::createApplying(
        "Search", shown_.whileAlive([this](const std::string& text) { applySearch(text); }));
    search_->setPosition(s.screenRight - ui::SearchField::kWidth / 2 - 20, s.statusBarHeight + 50);
    view()->insert(search_);
}

void ordersView::show(engine::Phase phase, const engine::SceneParams&) {
    if (phase != engine::Phase::Will) return;
    shown_.begin();
    bar_->top_txt->setText(title());
    tabBar_->setLabels(ListBar::labels());
    search_->onShow();
    // Emptied before showKept may fill them, so without a kept copy neither the rows nor the time
    // of the last showing remain.
    working_.clear();
    keptAt_.reset();
    band_->setText("");
    const bool kept = showKept();
    selectTab(rememberedTab());
    load();
    // The kept rows stay in sight while the fresh load runs.
    if (kept) list_->setVisible(true);
    list_->scrollToY(0, 0);
}

void ordersView::hide(engine::Phase phase) {
    if (phase != engine::Phase::Will) return;
    shown_.end();
    search_->reset();
    search_->onHide();
    // An answer that comes after the provider left is not waited for.
    if (waiting_) engine::native::setActivityIndicator(false);
    waiting_ = false;
}

void ordersView::load() {
    // Both callbacks carry this tag. With two loads under way, the first one's reply fails
    // isLatest and leaves the indicator and the rows to the second.
    const LatestOnly::Tag tag = loads_.begin();
    waiting_ = true;
    engine::native::setActivityIndicator(true);
    list_->setVisible(false);
    const auto user = globalUserModel ? globalUserModel->id() : std::nullopt;
    OrdersApi::init().getOrdersByProvider(
        user ? json(*user) : json(),
        RawReply{
            shown_.bind([this, tag](const std::string& text, RequestId) { onAnswer(tag, text); }),
            shown_.bind([this, tag](RequestId) { onNoNetwork(tag); })});
}

void ordersView::onNoNetwork(LatestOnly::Tag tag) {
    if (!loads_.isLatest(tag)) return;
    // Without kept rows the failure takes the path of a reply: the error record is encoded as
    // text, and onAnswer empties the list and shows the alert.
    if (!keptAt_) return onAnswer(tag, engine::json::encode(connectionErrorRecord()));
    waiting_ = false;
    engine::native::setActivityIndicator(false);
    list_->setVisible(true);
    band_->setText(ui::asOfText(*keptAt_, wallClockNow()));
}

// Borrows the latest load's tag, so the reply passes onAnswer's test; while the screen is not
// showing it is dropped.
void ordersView::receive(const std::string& replyText) {
    if (shown_.showing()) onAnswer(loads_.latest(), replyText);
}

void ordersView::onAnswer(LatestOnly::Tag tag, const std::string& text) {
    if (!loads_.isLatest(tag)) return;
    waiting_ = false;
    engine::native::setActivityIndicator(false);
    list_->setVisible(true);
    const std::shared_ptr<OrderBatch> batch = OrderBatch::fromReply(text);
    if (batch && batch->isOk()) {
        working_ = myOrders::workingList(batch->orders());
        keptAt_.reset();
        band_->setText("");
    } else {
        // A refusal shows no rows, never the rows of an earlier answer.
        working_.clear();
        keptAt_.reset();
    }
    // Comes after both branches have settled working_, since the tab's action draws from it.
    selectTab(tabBar_->getTab());
    if (batch && batch->isOk()) {
        if (session::UserSession* s = session::UserSession::current())
            s->answers().keep(listKey(), text);
    } else {
        // A history that did not load is told, not shown as one without orders.
        engine::native::showAlert("Error", OrderBatch::failureText(batch.get()), {"Ok"});
    }
}

void ordersView::selectTab(int tab) {
    tabBar_->setTab(tab);
}

// The address of source, not its content, tells the callers apart: the tab bar's actions pass
// working_ itself, while applySearch passes a new vector and so keeps the text in the field.
// Passing a copy of working_ from a tab action would leave the old search text standing.
void ordersView::showTab(int tab, const std::vector<BatchOrder>& source) {
    // Choosing a tab starts from the whole list; the search gives its own part.
    if (&source == &working_) search_->reset();
    data_obj["myorders_tab"] = tab;
    list_->setData(tabOrders(tab, source));
    list_->scrollToY(0, 0);
}

// Searches the whole working list rather than the rows in view, so a second search is not narrowed
// by the first. If five orders match and two of them are below status 5, the history tab shows
// three.
void ordersView::applySearch(const std::string& text) {
    showTab(tabBar_->getTab(), searchOrders(working_, text));
}

}  // namespace myOrders
