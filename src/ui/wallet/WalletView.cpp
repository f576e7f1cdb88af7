/*
 * Shows the wallet screen and keeps three views of the same data in step: two balance texts, the
 * transaction list and a copy of the last good answer stored for the session. create() builds the
 * widgets and must run first, because apply() writes straight into them. show() draws the stored
 * copy if no wallet is held yet, then load() asks the server. A cash-out goes through the same
 * apply() and ends in another load(). Callbacks first check a ticket from shown_, and loads also
 * check a tag, before they touch the view.
 */
#include "ui/wallet/WalletView.h"
#include "Services/OrdersApi.h"
#include "core/DateText.h"
#include "engine/json/Json.h"
#include "modules/session/UserSession.h"

#include "core/Globals.h"
#include "core/MoneyText.h"
#include "core/Navigation.h"
#include "engine/display/Shapes.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "models/UserModel.h"
#include "modules/system/Routes.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"
#include "ui/wallet/ListItem.h"

using nlohmann::json;

namespace {

// Used for the box itself and by create(), which starts the list 10 under it. With a status bar of
// 40 the box runs from 160 to 500 and the list starts at 510.
constexpr double kBoxHeight = 340;

std::shared_ptr<engine::Text> addText(const engine::GroupRef& parent, const std::string& text,
                                      const engine::FontSpec& font, const engine::Color& color,
                                      double x, double y) {
    auto t = engine::display::newText(text, font);
    t->setColor(color);
    t->setPosition(x, y);
    parent->insert(t);
    return t;
}

}  // namespace

void WalletView::create(const engine::SceneParams&) {
    const ui::ScreenMetrics s = ui::screen();
    ui::addScreenBackground(view(), ui::palette().screenGround);

    const double barBottom = s.statusBarHeight + 100;
    buildBalanceBox(barBottom + 20);
    buildList(barBottom + 20 + kBoxHeight + 10);

    bar_ = ui::topbar::create(view(), kTitle);
    back_ = ui::CElements::getBackButton([] { gotoScene(kDashboardScene); });
    back_->setY(s.statusBarHeight + 50);
    view()->insert(back_);
    refresh_ = ui::CElements::getRefreshButton([this] { load(); });
    refresh_->setPosition(s.screenRight - 60, s.statusBarHeight + 50);
    view()->insert(refresh_);
    band_ = ui::OfflineBand::create(ui::OfflineBand::bottomTop());
    view()->insert(band_);
}

// show() reads and load() writes under this key, so both must build it here. The user's id is part
// of it, which keeps the stored wallets of two users apart; with no user or no id the field is a
// JSON null.
std::string WalletView::walletKey() {
    const auto id = globalUserModel ? globalUserModel->id() : std::nullopt;
    return LastKnown::key(OrdersApi::TRANSACTIONS, {{"provider_id", id ? json(*id) : json()}});
}

void WalletView::buildBalanceBox(double top) {
    const ui::ScreenMetrics s = ui::screen();
    auto box = engine::display::newRoundedRect(s.screenWidth - 40, kBoxHeight, 20);
    box->setAnchor(0.5, 0);
    box->setPosition(s.centerX, top);
    const ui::Palette& p = ui::palette();
    const ui::TypeScale& t = ui::type();
    box->setFillColor(p.balanceBox);
    view()->insert(box);

    addText(view(), "Available balance", t.balanceCaption, p.text.balanceCaption, s.centerX,
            top + 35);
    // Shows zero until the first apply(). The pointer is kept because writeBalances() later
    // changes the text in place.
    available_ = addText(view(), "$" + toCurrency(0), t.availableBalance, p.text.availableBalance,
                         s.centerX, top + 100);
    addText(view(), "Pending balance", t.balanceCaption, p.text.balanceCaption, s.centerX,
            top + 165);
    pending_ = addText(view(), "$" + toCurrency(0), t.pendingBalance, p.text.pendingBalance,
                       s.centerX, top + 205);
    transfer_ = ui::CElements::getTransferButton([this] { cashOut(); });
    transfer_->setPosition(s.centerX, top + kBoxHeight - 60);
    view()->insert(transfer_);
}

void WalletView::buildList(double top) {
    const ui::ScreenMetrics s = ui::screen();
    ui::ListStyle style;
    style.color = ui::palette().clearRow;
    const double width = s.screenWidth;
    // The list holds this lambda after buildList() has returned, so width is captured by value; a
    // reference to the local would dangle.
    style.height_lambda = [width](const json& item) {
        return ui::wallet::ListItem::rowHeight(TransactionModel(item), width);
    };
    ui::ListOptions options;
    options.empty_hint = "No transactions found";
    options.has_lines = false;
    ui::RowModule row;
    row.build = [](const engine::GroupRef& group, const json& item, ui::RowSize size) {
        ui::wallet::ListItem::build(group, TransactionModel(item), size);
    };
    // The list takes what is left of the screen, from top down to the bottom edge.
    list_ = ui::SimpleList::create({s.screenLeft, top, s.screenWidth, s.screenBottom - top},
                                   std::move(style), std::move(options), std::move(row));
    list_->setTouchCallback([this](const json& item) { openTransaction(item); });
    view()->insert(list_);
}

void WalletView::show(engine::Phase phase, const engine::SceneParams&) {
    // The other phases are ignored, so one appearance of the screen starts one load.
    if (phase != engine::Phase::Will) return;
    // Comes before load(), which takes its ticket from shown_.
    shown_.begin();
    band_->setText("");
    keptAt_.reset();
    // The wallet as the phone last knew it, while the fresh load runs.
    if (session::UserSession* s = session::UserSession::current(); s && !wallet_)
        if (auto kept = s->answers().recall(walletKey())) {
            // load() stores the wallet inside an envelope with status "ok", so it is unwrapped the
            // same way as a server reply. Text that does not decode or is not a success is passed
            // over, and the screen waits for the load.
            engine::json::Decoded d = engine::json::decode(kept->text);
            if (std::optional<json> result =
                    d.ok ? PendingCalls::okResult(d.value) : std::nullopt) {
                // apply() sets lastLoaded_ to the present moment although this copy is older.
                // keptAt_ holds the time it was saved, and the offline text prefers it.
                apply(WalletModel(*result));
                keptAt_ = kept->savedAt;
            }
        }
    load();
}

void WalletView::hide(engine::Phase phase) {
    if (phase == engine::Phase::Will) shown_.end();
}

// Each call takes a new tag, so the answer to an earlier call fails current() and is dropped
// whole. It does not switch off the activity indicator either, since the later call still needs
// it.
void WalletView::load() {
    if (!globalUserModel) return;
    const LatestOnly::Tag tag = loads_.begin();
    auto current = [this, alive = shown_.ticket(), tag] {
        // The ticket is tested first, because loads_ is reached through this and is read only if
        // the ticket still holds.
        return alive.alive() && loads_.isLatest(tag);
    };
    engine::native::setActivityIndicator(true);
    controller_.getWalletData(
        *globalUserModel,
        [this, current](const WalletModel& wallet, RequestId) {
            if (!current()) return;
            engine::native::setActivityIndicator(false);
            apply(wallet);
            // The wallet is now fresh, so a later connection failure is dated by lastLoaded_
            // instead of the stored copy's time.
            keptAt_.reset();
            band_->setText("");
            if (session::UserSession* s = session::UserSession::current())
                s->answers().keep(
                    walletKey(),
                    engine::json::encode({{"status", "ok"}, {"result", wallet.toRecord()}}));
        },
        [this, current](const std::string& message, RequestId) {
            if (!current()) return;
            engine::native::setActivityIndicator(false);
            if (shown_.showing()) engine::native::showAlert("Error", message, {"OK"});
        },
        [this, current](RequestId) {
            if (!current()) return;
            engine::native::setActivityIndicator(false);
            // What shows stays, marked with its time; the alert is told as for any failure.
            if (keptAt_ || wallet_)
                band_->setText(ui::asOfText(keptAt_.value_or(lastLoaded_), wallClockNow()));
            if (shown_.showing()) engine::native::showAlert("Error", "Connection Error", {"OK"});
        });
}

// The one way a wallet reaches the screen, from the stored copy, a load or a cash-out result. It
// replaces the whole list, and a balance the record lacks is shown as 0.
void WalletView::apply(const WalletModel& wallet) {
    wallet_ = wallet;
    lastLoaded_ = wallClockNow();
    json items = json::array();
    for (const TransactionModel& t : wallet.transactions()) items.push_back(t.fields());
    list_->setData(items);
    writeBalances(wallet.available_balance().value_or(0), wallet.pending_balance().value_or(0));
}

void WalletView::writeBalances(double available, double pending) {
    available_->setText("$" + toCurrency(available));
    pending_->setText("$" + toCurrency(pending));
}

void WalletView::cashOut() {
    // cashingOut_ stays set until done() runs, so further taps end here.
    if (!wallet_ || cashingOut_ || !globalUserModel) return;
    // A missing balance counts as 0. This return comes before the flag is set, so the button stays
    // usable.
    if (wallet_->available_balance().value_or(0) <= 0) {
        engine::native::showAlert("No Balance", "You must have a postive balance to withdraw.",
                                  {"Okay"});
        return;
    }
    cashingOut_ = true;
    transfer_->setAlpha(0.5);
    // Both callbacks run this first. It undoes the busy state and returns false when the ticket
    // has lapsed, in which case the caller must not touch the view.
    auto done = [this, alive = shown_.ticket()] {
        if (!alive.alive()) return false;
        cashingOut_ = false;
        transfer_->setAlpha(1);
        engine::native::setActivityIndicator(false);
        return true;
    };
    engine::native::setActivityIndicator(true);
    controller_.cashout(
        *globalUserModel,
        [this, done](const json& result, RequestId) {
            if (done()) cashedOut(result);
        },
        [this, done](const std::string& message, RequestId) {
            if (!done()) return;
            if (shown_.showing()) engine::native::showAlert("Error", message, {"Ok"});
        });
}

void WalletView::cashedOut(const json& result) {
    // The load sent below is the latest: every load sent before it, which may describe the
    // wallet from before the cash-out, is dropped when it answers.
    if (result.is_object() && result.contains("available_balance")) apply(WalletModel(result));
    // A numeric amount is named in the alert; without one the sentence starts with "Your balance".
    const json* amount = member(result, "amount");
    const std::string sent = amount && amount->is_number() ? "$" + toCurrency(amount->get<double>())
                                                           : std::string("Your balance");
    engine::native::showAlert("Cash Out", sent + " is on its way to your bank account.", {"Ok"});
    // Runs also when the result held no balance and nothing was applied above.
    load();
}

void WalletView::openTransaction(const json& record) {
    const TransactionModel t(record);
    // A transaction without an order has nothing to open, so the touch does nothing.
    if (!t.order_id()) return;
    engine::SceneOptions o;
    o.params = {{"order_id", *t.order_id()}, {"tab", 3}, {"scene", kWalletScene}};
    gotoScene(kOrderScene, o);
}
