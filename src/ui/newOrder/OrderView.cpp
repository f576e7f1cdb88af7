/*
 * Shows one offered order with its map, times, preferences and rates, and lets the provider accept
 * or decline it. create builds the lasting parts once; show reads the order from the scene's
 * params, rebuilds the stack for it and starts the lookups. Their answers, like those of the
 * requests, come back through callbacks bound to shown_, which ties them to the current showing.
 * busy_ marks a request under way and confirming_ an open accept question, so a second tap does
 * not start the same thing twice. Success leads back to the new orders, while a refusal shows its
 * message and keeps the order on screen.
 */
#include "ui/newOrder/OrderView.h"

#include "core/Globals.h"
#include "core/Navigation.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/display/Shapes.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "models/CustomerModel.h"
#include "models/UserModel.h"
#include "models/UserRules.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/InputPopup.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/newOrder/CancelationPopup.h"
#include "ui/newOrder/TextItem.h"

using nlohmann::json;

namespace newOrder {

namespace {

constexpr double kButtonsHeight = 200;

std::string orderWord(bool lower = false) {
    return getLanguageText("ORDER", lower);
}

}  // namespace

// A missing customer and an empty warning both give the plain question; otherwise the warning is
// put before it.
std::string OrderView::confirmationText(const OrderModel& order) {
    const CustomerModel* customer = order.customer();
    const std::string warning = customer ? customer->warning_message().value_or("") : "";
    if (warning.empty()) return "Do you want to accept the " + orderWord(true) + "?";
    return "Important information about this " + getLanguageText("CLIENT", true) + ": " + warning +
           " Do you still want to accept this " + orderWord(true) + "?";
}

void OrderView::create(const engine::SceneParams&) {
    const ui::ScreenMetrics s = ui::screen();
    ui::addScreenBackground(view(), ui::palette().screenGround);

    const double barBottom = s.statusBarHeight + 100;
    map_ = ui::CMapView::create(s.screenWidth, kMapHeight);
    map_->setPosition(s.centerX, barBottom + kMapHeight / 2);
    view()->insert(map_);

    const double top = barBottom + kMapHeight;
    scroll_ = ui::CElements::getDefaultScrollView(s.screenLeft, top, s.screenBottom - top);
    scroll_->id = "newOrderScroll";
    view()->insert(scroll_);
    stack_ = ui::LinearLayout::create();
    // Keeps the scroll range equal to the stack's height each time the stack is laid out again,
    // for instance after the head has grown.
    stack_->setOnUpdate([this](ui::LinearLayout& l) { scroll_->setScrollHeight(l.getHeight()); });
    scroll_->insert(stack_);
    // A hidden parking place where buildStack puts the lasting parts while the rows are replaced.
    spare_ = engine::Group::create();
    spare_->setVisible(false);
    view()->insert(spare_);
    head_ = OrderHead::create();
    services_ = ServicesPanel::create(controller_);
    buildButtons();

    bar_ = ui::topbar::create(view());
    back_ = ui::CElements::getBackButton([this] { leave(); });
    back_->setY(s.statusBarHeight + 50);
    view()->insert(back_);
}

void OrderView::buildButtons() {
    const ui::ScreenMetrics s = ui::screen();
    buttons_ = ui::LayoutGroup::create();
    buttons_->setHeight(kButtonsHeight);
    const double quarter = s.screenWidth / 4;
    decline_ = ui::CElements::getDeclineButton([this] { decline(); });
    // Stands in the same place as decline_, and show makes just one of the two visible.
    declined_ = ui::CElements::getWidgetButton("new-images/newOrder/declineBtnGREY.png",
                                               "new-images/newOrder/declineBtnGREY.png",
                                               [this] { warnDeclined(); });
    accept_ = ui::CElements::getAcceptButton([this] { accept(); });
    // The outer min keeps a small button from being enlarged, and the inner max keeps a width of 0
    // from being divided by. On a screen 750 wide the room is 345, so a button 460 wide is scaled
    // to 0.75.
    for (const auto& b : {decline_, declined_, accept_}) {
        // A little less than half the screen wide each.
        b->setScale(std::min(1.0, (s.screenWidth / 2 - 30) / std::max(1.0, b->contentWidth())));
        b->setY(kButtonsHeight / 2);
        buttons_->insert(b);
    }
    decline_->setX(quarter);
    declined_->setX(quarter);
    accept_->setX(3 * quarter);
}

// The container is held twice, by the stack for layout and by rows_ for lookup and removal;
// buildStack has to clear both.
std::shared_ptr<RowsContainer> OrderView::addRows() {
    const double centre = ui::screen().screenWidth / 2;
    auto rows = RowsContainer::create(centre - 160, centre - 120, centre);
    rows_.push_back(rows);
    stack_->insertChild(rows);
    return rows;
}

// Null is an ordinary result, since buildStack leaves out the delivery and rates rows when the
// site's flags do not ask for them. The pointer is borrowed from rows_ and must not be kept past
// the next buildStack.
RowsContainer* OrderView::rows(const std::string& tag) const {
    for (const auto& r : rows_)
        if (r->getItem(tag)) return r.get();
    return nullptr;
}

// The stack anew for this order and this user's site words and flags.
void OrderView::buildStack() {
    // The parts that live with the scene move aside (removing them would end their touches);
    // the rows of the last order go.
    for (const engine::ObjectRef& kept :
         {engine::ObjectRef(head_), engine::ObjectRef(services_), engine::ObjectRef(buttons_)})
        spare_->insert(kept);
    // Only now, because services_ was placed in one of these rows and had to move to spare_ before
    // its row is removed.
    for (auto& rows : rows_) rows->removeSelf();
    rows_.clear();
    stack_->insertChild(head_);
    addRows()->textItem("pickup", getLanguageText("TIME1"));
    if (getLanguageFlag("TWO_EVENTS")) addRows()->textItem("delivery", getLanguageText("TIME2"));
    addRows()->textItem("preferences", "Preferences");
    if (getLanguageFlag("PAYMENTS"))
        addRows()->customItem("provider_rates", getLanguageText("DRIVER") + "\nRates", services_);
    stack_->insertChild(buttons_);
    stack_->update();
}

// Needs order_ set and the stack built. Rows are found by tag, so one left out for this site is
// passed over.
void OrderView::fillRows() {
    const OrderModel& o = *order_;
    if (auto* r = rows("pickup"))
        r->getItem<TextItem>("pickup")->setText(toDate(o.pickup_time(), o.pickup_time_end()));
    if (auto* r = rows("delivery")) {
        auto item = r->getItem<TextItem>("delivery");
        item->setText(toDate(o.dropoff_time(), o.dropoff_time_end()));
        item->setBottomImage(o.rush() ? "images/rush_icon.png" : "", 0.2);
    }
    if (auto* r = rows("preferences"))
        r->getItem<TextItem>("preferences")->setText(o.get_special_reuest());
}

void OrderView::show(engine::Phase phase, const engine::SceneParams& params) {
    if (phase != engine::Phase::Will) return;
    // hide clears busy_ but not confirming_, so a question left unanswered at the last showing
    // would otherwise keep accept blocked.
    busy_ = confirming_ = false;
    const json* record = member(params, "order");
    // A missing or malformed record becomes an empty order, so order_ is never null from here on;
    // without an id the title ends in a bare "#".
    order_ = std::make_shared<OrderModel>(record && record->is_object() ? *record : json::object());
    // Begun before any lookup, because the callbacks below are bound to this showing.
    shown_.begin(order_->id());
    bar_->top_txt->setText(orderWord() + " #" +
                           (order_->id() ? std::to_string(*order_->id()) : std::string()));
    // Goes before fillRows, which looks the new rows up by tag.
    buildStack();
    head_->setOrderModel(*order_);
    // Nothing of the order shown before stays: a slow or failed icon leaves the slot empty.
    head_->clearIcon();
    if (const CustomerModel* customer = order_->customer()) {
        controller_.getBrandIconURL(
            *customer, shown_.bind([this](const std::string& url) { head_->downloadIcon(url); }),
            nullptr);
    }
    fillRows();
    const bool declined = order_->declined();
    decline_->setVisible(!declined);
    declined_->setVisible(declined);
    services_->setRush(order_->value("rush") ? *order_->value("rush") : json());
    services_->loadServices(*order_);
    scroll_->setContentPosition(0, 0);
    map_->showMap();
    // Nor its marker: a slow or failed lookup shows none.
    if (map_->map()) map_->map()->removeAllMarkers();
    // Follows showMap, since lookUpPickup gives up when map_ has no map.
    lookUpPickup();
}

void OrderView::lookUpPickup() {
    const AddressModel* pickup = order_->address();
    if (!pickup || !map_->map()) return;
    // Both texts are made now and captured by value, so the marker does not depend on order_ when
    // the answer arrives.
    const std::string firstname =
        order_->customer() ? order_->customer()->firstname().value_or("") : "";
    const std::string window =
        getLanguageText("TIME1") + ": " + toDate(order_->pickup_time(), order_->pickup_time_end());
    map_->getAddressLocation(
        pickup->to_string(), shown_.bind([this, firstname, window](double lat, double lon) {
            // Tested again because the answer comes later, and the map may have been hidden in the
            // meantime.
            if (!map_->map()) return;
            map_->map()->setRegion(lat, lon, 0.02, 0.02);
            map_->map()->removeAllMarkers();
            map_->map()->addMarker({lat, lon, firstname + "'s Location", window});
        }));
}

// The Will phase cuts off pending answers and, as their callbacks would have done it, turns the
// activity indicator off; the map is hidden in the phase after.
void OrderView::hide(engine::Phase phase) {
    if (phase == engine::Phase::Will) {
        shown_.end();
        if (busy_) engine::native::setActivityIndicator(false);
        busy_ = false;
        return;
    }
    map_->hideMap();
}

void OrderView::onOverlayShown() {
    map_->hideMap();
}

void OrderView::onOverlayHidden() {
    // An overlay may close after the screen was left, and then the map must stay hidden.
    if (shown_.showing()) map_->showMap();
}

void OrderView::leave() {
    gotoScene(kNewOrdersScene);
}

void OrderView::accept() {
    if (busy_ || confirming_ || !order_) return;
    confirming_ = true;
    engine::native::showAlert("Confirmation", confirmationText(*order_), {"Cancel", "Yes"},
                              shown_.bind([this](const engine::AlertEvent& e) {
                                  // Cleared for either button; otherwise Cancel would leave accept
                                  // blocked.
                                  confirming_ = false;
                                  if (e.pressed(2)) sendAccept();
                              }));
}

void OrderView::sendAccept() {
    // busy_ is tested again because the alert's answer comes later than the test in accept.
    if (busy_ || !globalUserModel) return;
    busy_ = true;
    engine::native::setActivityIndicator(true);
    controller_.assignProvider(
        *order_, *globalUserModel, shown_.bind([this](const json&) { onAccepted(); }),
        shown_.bind([this](const std::string& message) { onRefused(message); }));
}

void OrderView::onAccepted() {
    busy_ = false;
    engine::native::setActivityIndicator(false);
    // No callback is given, so the change of scene does not wait for the "Okay".
    engine::native::showAlert(
        "Success",
        "This " + orderWord(true) + " will appear in the My " + orderWord() + "s section.",
        {"Okay"});
    leave();
}

// Shared by accept and decline. Clearing busy_ lets the provider try again on the same order.
void OrderView::onRefused(const std::string& message) {
    busy_ = false;
    engine::native::setActivityIndicator(false);
    engine::native::showAlert("Error", message, {"Ok"});
}

void OrderView::decline() {
    if (busy_ || !order_) return;
    const std::vector<std::string> reasons = order_->decline_reasons();
    if (reasons.empty()) sendDecline("n/a");
    ui::showPopup({CancelationPopup::create,
                   {{"reasons", reasons}},
                   {{"onComplete", shown_.bind([this](const json& reason) {
                         // The reason may be an empty text, which is sent as it is; a value that
                         // is not text sends nothing.
                         if (reason.is_string()) sendDecline(reason.get<std::string>());
                     })},
                    {"onHide", [](const json&) {}}}});
}

// Takes the same steps as sendAccept, but on success goes back without a message.
void OrderView::sendDecline(const std::string& reason) {
    if (busy_ || !globalUserModel) return;
    busy_ = true;
    engine::native::setActivityIndicator(true);
    controller_.declineOrder(
        *order_, *globalUserModel, reason, shown_.bind([this](const json&) {
            busy_ = false;
            engine::native::setActivityIndicator(false);
            leave();
        }),
        shown_.bind([this](const std::string& message) { onRefused(message); }));
}

// The event is not looked at: however the alert is answered, the provider goes back to the new
// orders.
void OrderView::warnDeclined() {
    engine::native::showAlert("Warning", "You have already declined this " + orderWord(true) + ".",
                              {"Return to New " + orderWord() + "s"},
                              shown_.bind([this](const engine::AlertEvent&) { leave(); }));
}

}  // namespace newOrder
