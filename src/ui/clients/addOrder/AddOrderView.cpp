/*
 * Runs the new-order form: a client handed over in the scene's parameters, a pick-up and a
 * delivery slot, and optional preferences. Each edit opens a popup whose answer is stored, written
 * into its row and followed by validate() or placeButton(). Pressing the active button leads
 * through addOrder(), a confirmation alert, send() and the submission, whose outcome ends in
 * finished(). shown_ marks each visit, so an answer can tell whether the form it came from is
 * still the one on screen.
 */
#include "ui/clients/addOrder/AddOrderView.h"

#include "core/DateText.h"
#include "core/Globals.h"
#include "core/Navigation.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "models/UserModel.h"
#include "ui/clients/addOrder/PreferencesPopupView.h"
#include "ui/common/CElements.h"
#include "ui/common/DateTimePopupView.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/InputPopup.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"

using addOrder::SlotCheck;
using nlohmann::json;

namespace {

// Indexes into rows_, and also the order from top to bottom in which placeButton() stacks them.
enum Row { kClient, kPickup, kDelivery, kPreferences };
constexpr double kFirstRowTop = 40, kRowGap = 45;

std::string slotText(double moment) {
    return toDate(moment, moment + addOrder::kSlotSeconds);
}

}  // namespace

void AddOrderView::create(const engine::SceneParams&) {
    const ui::ScreenMetrics s = ui::screen();
    ui::addScreenBackground(view(), ui::palette().formGround);
    const double barBottom = s.statusBarHeight + 100;
    scroll_ =
        ui::CElements::getDefaultScrollView(s.screenLeft, barBottom, s.screenBottom - barBottom);
    scroll_->id = "addOrderScroll";
    view()->insert(scroll_);
    buildRows();

    active_ = ui::CElements::getAddOrderButton("active", shown_.whileAlive([this] { addOrder(); }));
    // The two looks lie at the same spot and validate() shows exactly one of them; this one has no
    // action to run.
    disabled_ = ui::CElements::getAddOrderButton("disabled", nullptr);
    // Named for the driver and the tests: which look is showing.
    active_->name = "add order enabled";
    disabled_->name = "add order disabled";
    for (const auto& b : {active_, disabled_}) {
        // The scroll view begins at screenLeft, so a screen x is turned into a content x: centre
        // 320 with the left edge at -40 gives 360.
        b->setX(s.centerX - s.screenLeft);
        scroll_->insert(b);
    }

    bar_ = ui::topbar::create(view(), kTitle);
    back_ = ui::CElements::getBackButton([] { gotoScene(kClientsScene); });
    back_->setY(s.statusBarHeight + 50);
    view()->insert(back_);
}

void AddOrderView::buildRows() {
    auto edit = [this](void (AddOrderView::*action)()) {
        return shown_.whileAlive([this, action] { (this->*action)(); });
    };
    // No edit action: the client comes with the scene's parameters and cannot be changed here.
    rows_[kClient] = addOrder::RowItem::create("Client", "");
    rows_[kPickup] = addOrder::RowItem::create("Pick-up", "Select a pick-up date & time",
                                               edit(&AddOrderView::editPickup));
    rows_[kDelivery] = addOrder::RowItem::create("Delivery", "Select a delivery date & time",
                                                 edit(&AddOrderView::editDelivery));
    rows_[kPreferences] =
        addOrder::RowItem::create("Laundry Preferences", "Specify any preferences (optional)",
                                  edit(&AddOrderView::editPreferences));
    for (const auto& r : rows_) scroll_->insert(r);
}

void AddOrderView::show(engine::Phase phase, const engine::SceneParams& params) {
    if (phase != engine::Phase::Will) return;
    shown_.begin();
    confirming_ = false;
    // Each visit starts from an empty form. Without a client record client_ stays empty and
    // validate() keeps the button disabled.
    client_.reset();
    const json* record = member(params, "clientModel");
    if (record && record->is_object()) client_.emplace(*record);
    rows_[kClient]->setText(client_ ? client_->get_name() : "");
    for (int r : {kPickup, kDelivery, kPreferences}) rows_[r]->clear();
    pickup_.reset();
    delivery_.reset();
    preferences_.reset();
    scroll_->setContentPosition(0, 0);
    validate(false);
    placeButton();
}

void AddOrderView::hide(engine::Phase phase) {
    if (phase == engine::Phase::Will) shown_.end();
}

void AddOrderView::placeButton() {
    const ui::ScreenMetrics s = ui::screen();
    double y = kFirstRowTop;
    for (const auto& r : rows_) {
        r->setPosition(0, y);
        y += r->getHeight() + kRowGap;
    }
    const double preferencesBottom = rows_[kPreferences]->y() + rows_[kPreferences]->getHeight();
    const double below = preferencesBottom + 100;
    // The button keeps to a fixed place while the rows are short and follows them once they are
    // long. With a screen height of 960, rows ending at 400 give 500, which is not over 560, so it
    // stands at 660; rows ending at 500 give 600, and it stands there.
    const double buttonY = below > s.screenHeight - 400 ? below : s.screenHeight - 300;
    for (const auto& b : {active_, disabled_}) b->setY(buttonY);
    scroll_->setScrollHeight(std::max(preferencesBottom + 200, buttonY + 100));
}

SlotCheck AddOrderView::check(bool warn) const {
    const SlotCheck result = addOrder::checkSlots(pickup_, delivery_);
    const std::string warning = addOrder::slotWarning(result);
    if (warn && !warning.empty()) engine::native::showAlert("Warning", warning, {"Got it"});
    return result;
}

void AddOrderView::validate(bool warn) {
    // check() comes first in the condition, so with warn set its alert appears even when the
    // client is missing.
    const bool ready = check(warn) == SlotCheck::Ready && client_ && !busy();
    active_->setVisible(ready);
    disabled_->setVisible(!ready);
}

void AddOrderView::editPickup() {
    const double now = wallClockNow();
    ui::PopupRequest request;
    request.viewClass = ui::DateTimePopupView::create;
    request.data = {{"title", "Pick-up Date & Time"},
                    {"stime", now},
                    {"time", pickup_.value_or(now)},
                    {"limit", {{"days", {{"from", -3}}}}}};
    // Bound to this visit: a popup answered after the form was left changes nothing. An answer
    // that is not a number is ignored.
    request.callbacks["onComplete"] = shown_.bind([this](const json& moment) {
        if (moment.is_number()) choosePickup(moment.get<double>());
    });
    ui::showPopup(std::move(request));
}

void AddOrderView::editDelivery() {
    const double now = wallClockNow();
    ui::PopupRequest request;
    request.viewClass = ui::DateTimePopupView::create;
    request.data = {
        {"title", "Delivery Date & Time"}, {"stime", now}, {"time", delivery_.value_or(now)}};
    request.callbacks["onComplete"] = shown_.bind([this](const json& moment) {
        if (moment.is_number()) chooseDelivery(moment.get<double>());
    });
    ui::showPopup(std::move(request));
}

void AddOrderView::editPreferences() {
    ui::PopupRequest request;
    request.viewClass = addOrder::PreferencesPopupView::create;
    request.data = {{"text", preferences_.value_or("")}};
    request.callbacks["onComplete"] = shown_.bind([this](const json& text) {
        if (text.is_string()) confirmPreferences(text.get<std::string>());
    });
    ui::showPopup(std::move(request));
}

void AddOrderView::choosePickup(double moment) {
    // Stored before validate(), which reads both slots. A slot that fails the check stays in the
    // form, and the button stays disabled.
    pickup_ = moment;
    rows_[kPickup]->setText(slotText(moment));
    validate(true);
}

void AddOrderView::chooseDelivery(double moment) {
    delivery_ = moment;
    rows_[kDelivery]->setText(slotText(moment));
    validate(true);
}

void AddOrderView::confirmPreferences(const std::string& text) {
    // An empty text counts as confirmed too: the optional then holds an empty string and is no
    // longer absent.
    preferences_ = text;
    rows_[kPreferences]->setText(text);
    placeButton();
}

void AddOrderView::addOrder() {
    if (busy() || !client_ || !globalUserModel) return;
    // check() has already shown any warning, so validate() is called quietly and only updates the
    // button.
    if (check(true) != SlotCheck::Ready) return validate(false);
    confirming_ = true;
    validate(false);
    const AnswerGuard::Ticket shown = shown_.ticket();
    engine::native::showAlert("Confirmation", "Ready to create this order?",
                              {"Create order", "Not yet"},
                              [this, shown](const engine::AlertEvent& e) {
                                  // alive() guards the use of this; isCurrent() further asks that
                                  // it is still the same visit, so "Create order" pressed after
                                  // leaving sends nothing.
                                  if (!shown.alive()) return;
                                  confirming_ = false;
                                  const bool create = e.pressed(1);
                                  if (create && shown.isCurrent()) send();
                                  validate(false);
                              });
}

void AddOrderView::send() {
    // Asked again because the alert's answer comes later; the dereferences below rely on Ready
    // meaning that both slots are set.
    if (check(true) != SlotCheck::Ready || !client_ || !globalUserModel) return;
    NewOrderDetails details{*pickup_, *delivery_, preferences_};
    const AnswerGuard::Ticket shown = shown_.ticket();
    const bool started =
        submission_.start(*client_, details, *globalUserModel,
                          [this, shown](const addOrder::SubmissionOutcome& outcome) {
                              // Tested for life only, not bound to the visit: finished() has to
                              // run after leaving too, to stop the indicator and report a
                              // left-over order.
                              if (shown.alive()) finished(shown, outcome);
                          });
    if (started) engine::native::setActivityIndicator(true);
}

void AddOrderView::finished(const AnswerGuard::Ticket& shown,
                            const addOrder::SubmissionOutcome& outcome) {
    engine::native::setActivityIndicator(false);
    validate(false);
    if (!shown.isCurrent()) {
        // The form is gone, but an order nobody could cancel is still worth a word.
        if (outcome.leftOver) engine::native::showAlert("Error", outcome.message, {"Ok"});
        return;
    }
    if (!outcome.created) {
        engine::native::showAlert("Error", outcome.message, {"Ok"});
        return;
    }
    // Relies on created coming with an order id. The id is copied so that the alert's handler
    // needs nothing of this view.
    const std::int64_t id = *outcome.orderId;
    engine::native::showAlert(
        "Order Created", "Order #" + std::to_string(id) + " has been created.",
        {"View Order", "Return to Recent Clients"}, [id](const engine::AlertEvent& e) {
            // An alert closed without an answer leaves the user on the form. Buttons count from 1,
            // so 1 is "View Order".
            if (!e.answered()) return;
            if (e.index == 1) {
                engine::SceneOptions options;
                options.params = {{"order_id", id}, {"scene", kMyOrdersScene}};
                gotoScene(kOrderScene, options);
            } else if (e.index == 2) {
                gotoScene(kClientsScene);
            }
        });
}
