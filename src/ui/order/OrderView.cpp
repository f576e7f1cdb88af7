/*
 * Shows one order under three tabs, either from a model in the scene parameters or by loading it.
 * show begins the guard on that order and resets the state of the visit; a given model goes
 * straight to the tab bar, while a loaded one passes through onLoaded, which picks a tab, an alert
 * or the new-order screen. No tab is drawn before model_ is set, and current_ is 0 while none is
 * chosen. A kept answer may be drawn before the fresh one, and an outbox notice may start another
 * load. Leaving by the button or the back key asks the tabs first.
 */
#include "ui/order/OrderView.h"

#include "Services/OrdersApi.h"
#include "core/DateText.h"
#include "core/Globals.h"
#include "core/Navigation.h"
#include "core/NumberText.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/display/Shapes.h"
#include "engine/json/Json.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "engine/runtime/Runtime.h"
#include "models/UserModel.h"
#include "models/UserRules.h"
#include "modules/session/UserSession.h"
#include "modules/system/Routes.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/order/OrderAccess.h"

using nlohmann::json;

OrderView::OrderView(order::OrderTabs tabs) : factories_(std::move(tabs)) {}

// Accepts only whole numbers from 1 to 3: 2 gives 2, while 2.5, 7 or unreadable text gives the
// status tab. The range is tested before the cast, so a huge number never reaches it.
int OrderView::requestedTab(const engine::SceneParams& params) {
    const json* tab = member(params, "tab");
    if (!tab) return order::kStatusTab;
    const std::optional<double> number = toNumber(*tab);
    if (!number || *number < 1 || *number > 3 || *number != static_cast<int>(*number))
        return order::kStatusTab;
    return static_cast<int>(*number);
}

// The id may come as text or as a number; with neither, the title ends at "#".
std::string OrderView::titleFor(const engine::SceneParams& params) {
    std::string id;
    if (const json* v = member(params, "order_id")) {
        if (v->is_string())
            id = v->get<std::string>();
        else if (v->is_number())
            id = numberToText(v->get<double>());
    }
    return getLanguageText("ORDER") + " #" + id;
}

void OrderView::create(const engine::SceneParams&) {
    const ui::ScreenMetrics s = ui::screen();
    ui::addScreenBackground(view(), ui::palette().screenGround);

    const double barBottom = s.statusBarHeight + 100;
    bar_ = ui::topbar::create(view());
    back_ = ui::CElements::getBackButton([this] { goBack(); });
    back_->setY(s.statusBarHeight + 50);
    view()->insert(back_);

    tabBar_ = order::OrderBar::create(
        {[this] { selectTab(1); }, [this] { selectTab(2); }, [this] { selectTab(3); }});
    tabBar_->setY(barBottom);
    view()->insert(tabBar_);

    const double top = barBottom + order::OrderBar::kHeight;
    scroll_ = ui::CElements::getDefaultScrollView(s.screenLeft, top, s.screenBottom - top);
    scroll_->id = "orderScroll";
    view()->insert(scroll_);
    // Needs scroll_, into which the tabs are inserted.
    buildTabs();
    band_ = ui::OutboxBand::create(ui::OfflineBand::bottomTop());
    view()->insert(band_);
}

// Drops the held listener before adding one, so calling it twice with true leaves a single
// listener. The number is given back only to the session it came from; if another is current, it
// is just forgotten.
void OrderView::listenToOutbox(bool on) {
    session::UserSession* s = session::UserSession::current();
    if (s && s->serial() == outboxSession_ && outboxListener_)
        s->outbox().removeListener(outboxListener_);
    outboxListener_ = outboxSession_ = 0;
    if (!on || !s) return;
    outboxSession_ = s->serial();
    outboxListener_ =
        s->outbox().addListener([this](const outbox::Outbox::Notice& n) { onOutbox(n); });
}

void OrderView::onOutbox(const outbox::Outbox::Notice& n) {
    if (!shown_.showing() || !model_ || !model_->id()) return;
    // The visible tab redraws its marks from what the phone holds, so this event needs no load.
    if (n.event == outbox::Outbox::Event::Changed) {
        if (order::OrderTab* t = tab(current_)) t->outboxChanged();
        return;
    }
    // A change of this order that waited has landed (or was refused): the order as the server
    // has it now.
    if (n.change.order != *model_->id()) return;
    // A load under way may have read the order before this change landed: one more after it.
    if (loading_) {
        // However many notices come during a load, the flag leads to one further load, started
        // once the fresh answer has been drawn.
        loadAgain_ = true;
        return;
    }
    // Remembers the tab the provider is on; with none chosen yet, the one asked for at show
    // stands.
    requested_ = current_ ? current_ : requested_;
    // model_ stays set, so this load neither hides the tabs nor falls back to the kept answer.
    load(json(*model_->id()));
}

void OrderView::buildTabs() {
    // The order is that of the tab numbers: index 0 is tab 1.
    const order::TabFactory* made[3] = {&factories_.progress, &factories_.info, &factories_.ticket};
    // Positions inside the scroll view count from its left edge, not from the screen's zero: with
    // centerX 320 and screenLeft -40 the centre is 360.
    const double centre = ui::screen().centerX - ui::screen().screenLeft;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        // An empty factory leaves its slot null, which is why the loops over tabs_ test each
        // entry.
        if (*made[i]) tabs_[i] = (*made[i])(controller_, shown_);
        if (!tabs_[i]) continue;
        tabs_[i]->setX(centre);
        tabs_[i]->setVisible(false);
        scroll_->insert(tabs_[i]);
    }
}

// Null for 0 too, so callers can pass current_ without asking first whether a tab is chosen.
order::OrderTab* OrderView::tab(int number) const {
    if (number < 1 || number > 3) return nullptr;
    return tabs_[static_cast<size_t>(number - 1)].get();
}

void OrderView::show(engine::Phase phase, const engine::SceneParams& params) {
    if (phase == engine::Phase::Did) {
        if (shown_.showing()) armBackKey();
        return;
    }
    if (phase != engine::Phase::Will) return;
    const json* id = member(params, "order_id");
    const json* model = member(params, "model");
    AnswerGuard::Subject subject = id ? AnswerGuard::subjectOf(*id) : std::nullopt;
    // Without a usable order_id the model's own id names the order for the guard.
    if (!subject && model && model->is_object()) subject = OrderModel(*model).id();
    // Comes before load, because the callbacks there are bound to this guard.
    shown_.begin(subject);
    asking_ = false;
    // Kept for reenterOrderScreen, which copies this record and replaces only the tab and the
    // model.
    data_obj["last_order_params"] = params.is_object() ? params : json::object();
    data_obj["order_container"] = json::object();
    const json* scene = member(params, "scene");
    returnScene_ = scene && scene->is_string() ? scene->get<std::string>() : "";
    bar_->top_txt->setText(titleFor(params));
    requested_ = requestedTab(params);
    cachedAt_.reset();
    loadAgain_ = false;
    band_->attach();
    band_->setOwnText("");
    listenToOutbox(true);
    scroll_->setContentPosition(0, 0);

    // The previous order must be gone before load runs, since a model still set would keep the old
    // tabs visible and skip the kept answer.
    model_.reset();
    current_ = 0;
    if (model && model->is_object()) {
        // The model is shown as given, without a load; it has to be in place before setTab,
        // because selectTab does nothing without one.
        model_ = std::make_shared<OrderModel>(*model);
        tabBar_->setTab(requested_);
    } else {
        load(id ? *id : json());
    }
}

void OrderView::hide(engine::Phase phase) {
    if (phase == engine::Phase::Will) {
        // From here on, answers bound to this visit no longer change the screen.
        shown_.end();
        band_->detach();
        listenToOutbox(false);
        back_btn_callback = nullptr;
        data_obj.erase("order_container");
        // The next screen has its own requests: a load that is given up on stops showing.
        if (loading_) engine::native::setActivityIndicator(false);
        // Reset by hand, because the answer that would have done it is no longer taken.
        loading_ = false;
    }
}

void OrderView::onOverlayShown() {
    if (order::OrderTab* t = tab(current_)) t->onOverlayShown();
}

void OrderView::onOverlayHidden() {
    if (order::OrderTab* t = tab(current_)) t->onOverlayHidden();
    // The popup took the back key while it was up.
    if (shown_.showing()) armBackKey();
}

void OrderView::hideTabs() {
    for (auto& t : tabs_)
        if (t) t->setVisible(false);
    // With 0 here, onLoaded goes by requested_ instead of the tab last shown.
    current_ = 0;
}

void OrderView::selectTab(int number) {
    order::OrderTab* chosen = tab(number);
    // Nothing to show before the order has arrived.
    if (!model_ || !chosen) return;
    for (auto& t : tabs_)
        if (t && t.get() != chosen) t->setVisible(false);
    // Drawn while still hidden, so the tab becomes visible with this model's content. The setter
    // lets the tab replace model_ for the tabs shown after it.
    chosen->show(model_, scroll_, [this](const order::OrderRef& m) { setModel(m); });
    current_ = number;
    chosen->setVisible(true);
}

// Works in up to two rounds: a kept answer is drawn at once through onLoaded, then the server's
// answer goes the same way. A reload of an order already shown has only the second round.
void OrderView::load(const json& orderId) {
    session::UserSession* s = session::UserSession::current();
    const std::string key = LastKnown::key(OrdersApi::GET, {{"order_id", orderId}});
    // What the phone last knew of the order shows at once; the fresh answer replaces it.
    std::optional<LastKnown::Answer> kept;
    if (s && !model_) kept = s->answers().recall(key);
    if (!model_) hideTabs();
    loading_ = true;
    engine::native::setActivityIndicator(true);
    if (kept) {
        engine::json::Decoded d = engine::json::decode(kept->text);
        // The kept text is the whole envelope with the order under "result"; if it can't be
        // decoded or holds no record, the screen just waits for the server.
        const json* record = d.ok ? member(d.value, "result") : nullptr;
        if (record && record->is_object()) {
            // While this is set the screen shows a kept copy, and a network failure leaves it
            // standing with its age.
            cachedAt_ = kept->savedAt;
            onLoaded(*record);
            loading_ = true;  // the fresh load is still under way
            engine::native::setActivityIndicator(true);
        }
    }
    // Taken when the request is sent: if another session is current when the answer comes, the
    // answer is not put into that session's store.
    const std::uint64_t serial = s ? s->serial() : 0;
    OrdersApi::init().getOrder(
        orderId, OutcomeReply{shown_.bind([this, key, serial](const ApiOutcome& o, RequestId) {
            if (!o.ok()) {
                // Only a lost network with a kept copy on screen is passed over quietly. A
                // refusal, or a failure with no kept copy, goes to the alert that leads back.
                if (o.networkFailure() && cachedAt_) {
                    loading_ = false;
                    engine::native::setActivityIndicator(false);
                    band_->setOwnText(ui::asOfText(*cachedAt_, wallClockNow()));
                    return;
                }
                return onLoadFailed(envelopeFailureText(o.envelope));
            }
            session::UserSession* now = session::UserSession::current();
            if (now && now->serial() == serial)
                now->answers().keep(key, engine::json::encode(o.envelope));
            const json* result = member(o.envelope, "result");
            // Copied, because the delayed step below runs after this callback and its envelope
            // reference are gone. A missing result becomes null.
            const json record = result ? *result : json();
            // As the controller's loads: the success action runs 10 ms after the answer.
            engine::loop().setTimeout(OrderController::kSuccessDelayMs, shown_.bind([this, record] {
                cachedAt_.reset();
                band_->setOwnText("");
                onLoaded(record);
                // Checked after onLoaded, which may have moved on to another scene. The flag is
                // cleared before the new load, or each answer would start yet another.
                if (loadAgain_ && model_ && model_->id() && shown_.showing()) {
                    loadAgain_ = false;
                    load(json(*model_->id()));
                }
            }));
        })});
}

// Runs for the kept copy as well as the fresh answer, so either can lead to the alert or to the
// new-order screen.
void OrderView::onLoaded(const json& record) {
    loading_ = false;
    engine::native::setActivityIndicator(false);
    model_ = std::make_shared<OrderModel>(record);
    switch (order::orderAccess(*model_, globalUserModel.get())) {
        case order::OrderAccess::Open:
            // A tab already chosen wins over the one asked for: opened on 1 and moved to 3, a
            // reload sets 3 again; on the first load current_ is 0 and requested_ counts.
            tabBar_->setTab(current_ ? current_ : requested_);
            break;
        case order::OrderAccess::TakenByAnother:
            showUnavailable();
            break;
        case order::OrderAccess::Unaccepted: {
            engine::SceneOptions options;
            options.params = {{"order", model_->toRecord()}};
            gotoScene(kNewOrderScene, options);
            break;
        }
    }
}

void OrderView::showUnavailable() {
    // The dashboard follows only once the alert is answered, and only if this order is still shown
    // then.
    engine::native::showAlert(
        kUnavailableTitle, kUnavailableMessage, {kUnavailableButton},
        shown_.bind([](const engine::AlertEvent&) { gotoScene(kDashboardScene); }));
}

void OrderView::onLoadFailed(const std::string& message) {
    loading_ = false;
    engine::native::setActivityIndicator(false);
    engine::native::showAlert("Error", message, {"Ok"},
                              shown_.bind([this](const engine::AlertEvent&) { goBack(); }));
}

// True means a question is open and the caller must not leave itself; leave then runs on a yes.
// The first tab that asks ends the loop, so the later ones are not consulted.
bool OrderView::tabsAskFirst(std::function<void()> leave) {
    // A second press while the question is open neither asks again nor leaves.
    if (asking_) return true;
    for (const auto& tab : tabs_) {
        const bool asked = tab && tab->confirmLeave(shown_.bind([this, leave](bool yes) {
            // Cleared on a no as well, so the next press asks afresh.
            asking_ = false;
            if (yes) leave();
        }));
        if (asked) {
            asking_ = true;
            return true;
        }
    }
    return false;
}

void OrderView::goBack() {
    if (!tabsAskFirst([this] { leave(); })) leave();
}

void OrderView::armBackKey() {
    // The back key walks the stack back as on every screen, but asks the tabs first too.
    back_btn_callback = shown_.bind([this] {
        // Set again once a tab has asked, so that the next press still passes through the tabs.
        if (tabsAskFirst([] { goBackOneEntry(); })) return armBackKey();
        goBackOneEntry();
    });
}

// Used by the back button; the back key goes back one entry instead.
void OrderView::leave() {
    engine::Runtime& runtime = engine::Runtime::current();
    // A return scene that is not there (an area not built, a bad parameter) would leave the
    // provider on an empty screen.
    if (!returnScene_.empty() && runtime.composer().isRegistered(returnScene_)) {
        gotoScene(returnScene_);
        return;
    }
    gotoScene(kDashboardScene);
}

namespace order {

// Starting from the last parameters keeps the order id and the return scene. For example
// {order_id: 7, tab: 1} entered again with tab 3 becomes {order_id: 7, tab: 3, model: ...}, and
// show, finding a model, loads nothing.
void reenterOrderScreen(int tab, const OrderModel& model) {
    json params =
        data_obj.contains("last_order_params") && data_obj["last_order_params"].is_object()
            ? data_obj["last_order_params"]
            : json::object();
    params["tab"] = tab;
    params["model"] = model.toRecord();
    // Stored before params is moved into the options below, which leaves it without its content.
    data_obj["last_order_params"] = params;
    engine::SceneOptions options;
    options.params = std::move(params);
    gotoScene(kOrderScene, options);
}

}  // namespace order
