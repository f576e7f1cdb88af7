/*
 * Shows an order's price, rush line, tip and items, and sends the provider's changes to them. show
 * starts a new drawing and draw lays the parts out from top to bottom, mixing in what waits in the
 * outbox. The plus button fetches the catalogue; tapping a row opens the value changer, whose
 * callbacks lead to one of the send methods. These go through the outbox, or straight to the
 * controller when there is no session or id, and end in itemDone, itemFailed or itemKept.
 * Callbacks outlive the moment they were made in, so they hold the order and tickets to check
 * before touching the tab.
 */
#include "ui/order/ticket/TicketTab.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/SceneNames.h"
#include "core/UtilsActions.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "engine/runtime/Runtime.h"
#include "engine/widget/Turning.h"
#include "models/UserModel.h"
#include "modules/session/UserSession.h"
#include "modules/system/Routes.h"
#include "ui/common/CElements.h"
#include "ui/common/ChangerRequest.h"
#include "ui/common/KeptAlert.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"
#include "ui/order/ticket/TicketRules.h"

namespace ticket {

namespace {

using json = nlohmann::json;
namespace CE = ui::CElements;

constexpr double kRushY = 250, kTipY = 320, kSpinnerGap = 120, kListTopInView = 130;

// Null both for a record that is not an object and for a missing key, so callers need one test.
// The pointer reaches into record and is valid no longer than it.
const json* member(const json& record, const char* key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

// An item change's answer belongs on screen while the provider is still on the changer it was
// sent from, or on the order screen showing its order.
bool stillShown(const AnswerGuard::Ticket& sent, const AnswerGuard::Ticket& changer) {
    return changer.isCurrent() || sent.subjectShown();
}

// then runs from the alert's listener, once the provider has answered it, and may be left out.
void errorAlert(const std::string& message, std::function<void()> then = nullptr) {
    engine::native::showAlert("Error", message, {"Ok"},
                              [then = std::move(then)](const engine::AlertEvent&) {
                                  if (then) then();
                              });
}

}  // namespace

std::shared_ptr<TicketTab> TicketTab::create(OrderController& controller, AnswerGuard& screen) {
    auto tab = std::make_shared<TicketTab>(controller, screen);
    tab->name = "TicketTab";
    tab->build();
    return tab;
}

void TicketTab::build() {
    const double width = ui::screen().screenWidth;
    price_ = PriceFrame::create("Client Charge");
    price_->setPosition(0, kTop);
    insert(price_);

    rush_ = RushButton::create([this] { confirmWaive(); });
    rush_->setPosition(0, kRushY);
    insert(rush_);

    tip_ = engine::Group::create();
    tip_->name = "tipLine";
    // The picture may fail to load; the line then has no "tipIcon" child and drawTip centres the
    // text alone.
    if (auto icon = engine::display::newImage("new-images/orderButtons/dollarBill.png")) {
        icon->setAnchor(1, 0.5);
        icon->name = "tipIcon";
        tip_->insert(icon);
    }
    tipText_ = engine::display::newText("", ui::type().tipLine);
    tipText_->setColor(ui::palette().text.tipLine);
    tipText_->setAnchor(0, 0.5);
    tip_->insert(tipText_);
    tip_->setVisible(false);
    insert(tip_);

    items_ = ServicesList::create(width);
    // Each list holds one kind of model, so the other callback stays null and tapped would ignore
    // it.
    items_->setModelCallbacks({[this](const ServiceModel& item) { openChange(item); }, nullptr});
    insert(items_);
    catalogue_ = ServicesList::create(width);
    catalogue_->setModelCallbacks(
        {nullptr, [this](const ServiceOriginModel& service) { openAdd(service); }});
    catalogue_->setVisible(false);
    insert(catalogue_);
}

void TicketTab::show(const order::OrderRef& order,
                     const std::shared_ptr<engine::widget::ScrollView>& scroll,
                     const order::ModelSetter& setModel) {
    // Makes the tags taken by earlier catalogue requests stale, so that a late answer for the
    // previous order is not listed under this one.
    drawings_.begin();
    order_ = order;
    scroll_ = scroll;
    setModel_ = setModel;
    // The answer that would have cleared this is now ignored. Left set, it would make onPlus and
    // onMinus return at once from here on.
    loading_ = false;
    removeSpinner();
    scroll_->setIsLocked(false);
    scroll_->setVerticalScrollDisabled(false);
    if (order_) draw();
    engine::widget::ScrollToOptions top;
    top.y = 0;
    top.time = 50;
    scroll_->scrollToPosition(top);
}

// Needs order_ to be set. The order of the steps matters: the tip's visibility decides where the
// items start, and the height of the filled list decides where the plus button goes.
void TicketTab::draw() {
    drawTip();
    // What waits in the outbox for this order.
    std::map<std::int64_t, std::string> marks;
    std::vector<std::string> footer;
    bool waiverWaits = false;
    // Without a session or an order id there is nothing to look up, and the ticket is drawn as the
    // order alone has it.
    if (session::UserSession* s = session::UserSession::current(); s && order_->id()) {
        for (const outbox::Change& c : s->outbox().waitingFor(*order_->id())) {
            // An addition has no item on the order yet, so it goes to the footer, while changes
            // and removals mark the row with this id. Two waiting changes of the same item leave
            // the later one's line.
            const std::int64_t item = c.fields.value("orderitem_id", std::int64_t{0});
            if (c.kind == outbox::Kind::ItemChange || c.kind == outbox::Kind::ItemRemove)
                marks[item] = kWaitingPrefix + c.label;
            else if (c.kind == outbox::Kind::ItemAdd)
                footer.push_back(kWaitingPrefix + c.label);
            else if (c.kind == outbox::Kind::RushWaiver)
                waiverWaits = true;
        }
    }
    // A waiting waiver takes precedence over what the order says: the text changes and the button
    // goes, so the waiver is not offered a second time.
    const RushLine line = ticket::rushLine(*order_);
    rush_->setText(waiverWaits ? kWaiverWaitingText : line.text);
    if (line.waiveButton && !waiverWaits)
        rush_->showButton();
    else
        rush_->hideButton();

    const bool closed = isClosed(*order_);
    std::vector<ListEntry> entries(order_->orderitems().begin(), order_->orderitems().end());
    items_->setData(std::move(entries), closed, false, marks, footer);
    // The items start at 320, or at 390 when the tip line takes up the space at 320.
    itemsTop_ = tip_->isVisible() ? kTipY + 70 : kTipY;
    items_->setPosition(0, itemsTop_);
    placePlusMinus(itemsTop_ + items_->getHeight());
    catalogue_->setVisible(false);
    price_->setPrice(order_->total());
}

void TicketTab::drawTip() {
    const std::optional<std::string> text = tipText(*order_);
    tip_->setVisible(text.has_value());
    if (!text) return;
    tipText_->setText(*text);
    // Icon and text centred together.
    double iconWidth = 0;
    for (const auto& child : tip_->children())
        if (child->name == "tipIcon") iconWidth = child->contentWidth() + 12;
    // The icon hangs from its right edge and the text from its left. With an icon 40 wide and a
    // text 200 wide, iconWidth is 52 and start is -126 + 52 = -74: the icon covers -126 to -86 and
    // the text -74 to 126, centred around 0.
    const double start = -(iconWidth + tipText_->width()) / 2 + iconWidth;
    for (const auto& child : tip_->children())
        if (child->name == "tipIcon") child->setPosition(start - 12, 0);
    tipText_->setPosition(start, 0);
    tip_->setPosition(0, kTipY);
}

// Builds the pair of buttons anew at each drawing and records their place in buttonY_, from which
// the spinner, the catalogue and the scroll heights are measured. A short list does not pull them
// above kButtonMinY.
void TicketTab::placePlusMinus(double listBottom) {
    if (plusMinus_) plusMinus_->removeSelf();
    plusMinus_ = engine::Group::create();
    plusMinus_->name = "plusMinus";
    plus_ = CE::getPlusButton([this] { onPlus(); });
    minus_ = CE::getMinusButton([this] { onMinus(); });
    plusMinus_->insert(plus_);
    plusMinus_->insert(minus_);
    buttonY_ = std::max(listBottom + kItemsGap, kButtonMinY);
    plusMinus_->setPosition(0, buttonY_);
    insert(plusMinus_);
    showPlus(true);
    // A closed order hides the whole group, but its position and the scroll height are still set.
    plusMinus_->setVisible(!isClosed(*order_));
    scroll_->setScrollHeight(buttonY_ + 100);
}

void TicketTab::showPlus(bool plus) {
    plus_->setVisible(plus);
    minus_->setVisible(!plus);
}

// The group is checked too: on a closed order plus_ itself is visible inside a hidden group.
bool TicketTab::plusShown() const {
    return plusMinus_ && plusMinus_->isVisible() && plus_->isVisible();
}

bool TicketTab::minusShown() const {
    return plusMinus_ && plusMinus_->isVisible() && minus_->isVisible();
}

std::string TicketTab::tipLine() const {
    return tip_->isVisible() ? tipText_->text() : "";
}

// Takes away an earlier spinner first, since spinner_ can hold one and the other would be left
// turning on the tab. If the image does not load, the tab goes on without it.
void TicketTab::showSpinner() {
    removeSpinner();
    spinner_ = engine::display::newImage("images/Splash/spinner@2x.png");
    if (!spinner_) return;
    spinner_->setTint(ui::palette().spinnerOnLight);
    spinner_->setPosition(0, buttonY_ + kSpinnerGap);
    insert(spinner_);
    engine::widget::turnWhileShown(spinner_, 10);
}

void TicketTab::removeSpinner() {
    if (spinner_) spinner_->removeSelf();
    spinner_.reset();
}

// Callers set the scroll height first, so that minContentY is read for the new content.
void TicketTab::scrollToBottom() {
    engine::widget::ScrollToOptions o;
    o.y = scroll_->minContentY();
    o.time = 100;
    scroll_->scrollToPosition(o);
}

// Swaps plus for minus and makes room for the spinner before asking for the catalogue. loading_
// blocks a second request, and also onMinus, until onCatalogue or onCatalogueFailed clears it.
void TicketTab::onPlus() {
    if (loading_ || !order_ || isClosed(*order_)) return;
    loading_ = true;
    showSpinner();
    showPlus(false);
    scroll_->setScrollHeight(buttonY_ + 200);
    scrollToBottom();
    // Ties both answers to this drawing. If show runs in the meantime, with another order or the
    // same one, the tag is no longer the latest and neither answer touches the tab.
    const LatestOnly::Tag drawing = drawings_.latest();
    controller_.getServicesList(
        *order_, screen_.bind([this, drawing](std::vector<ServiceOriginModel> services) {
            if (drawings_.isLatest(drawing)) onCatalogue(std::move(services));
        }),
        screen_.bind([this, drawing](const std::string& message) {
            if (drawings_.isLatest(drawing)) onCatalogueFailed(message);
        }));
}

void TicketTab::onMinus() {
    // The catalogue cannot be hidden before its answer.
    if (loading_) return;
    // The list is hidden rather than emptied; the next tap on plus asks the server again and
    // refills it.
    catalogue_->setVisible(false);
    scroll_->setScrollHeight(buttonY_ + 100);
    scrollToBottom();
    showPlus(true);
}

void TicketTab::onCatalogue(std::vector<ServiceOriginModel> services) {
    removeSpinner();
    loading_ = false;
    std::vector<ListEntry> entries;
    for (ServiceOriginModel& s : notOnTicket(services, *order_)) entries.emplace_back(std::move(s));
    catalogue_->setData(std::move(entries), isClosed(*order_), order_->rush());
    // Below the items and below the minus button, whichever reaches further down; a short items
    // list leaves the button as the limit.
    const double top = std::max(itemsTop_ + items_->getHeight() + kCatalogueGap, buttonY_ + 100);
    catalogue_->setPosition(0, top);
    catalogue_->setVisible(true);
    scroll_->setScrollHeight(top + catalogue_->getHeight() + 50);
    engine::widget::ScrollToOptions o;
    // Content positions turn negative as the view moves down. A catalogue at 700 asks for -(700 -
    // 130) = -570, leaving its top 130 below the view's top. If the content ends at -400, the
    // larger value, -400, is taken and the view stops there.
    o.y = std::max(-(top - kListTopInView), scroll_->minContentY());
    o.time = 100;
    scroll_->scrollToPosition(o);
}

// Puts the tab back as it was before the tap, so plus can be tapped again.
void TicketTab::onCatalogueFailed(const std::string& message) {
    removeSpinner();
    loading_ = false;
    errorAlert(message);
    showPlus(true);
    scroll_->setScrollHeight(buttonY_ + 100);
    scrollToBottom();
}

// Order 12 and item 34 give "12/item/34". The kind keeps a catalogue service and an item with the
// same id apart, and an absent id counts as 0.
std::string TicketTab::draftKey(const OrderModel& order, const char* kind,
                                std::optional<std::int64_t> id) const {
    return std::to_string(order.id().value_or(0)) + "/" + kind + "/" +
           std::to_string(id.value_or(0));
}

void TicketTab::openAdd(const ServiceOriginModel& service) {
    if (!order_ || itemRequestUnderWay() || isClosed(*order_)) return;
    ui::ChangerRequest r = addRequest(service);
    // The callbacks hold this order, not order_, which may point to another one by the time the
    // provider confirms.
    const order::OrderRef order = order_;
    const std::string key = draftKey(*order, "service", service.id());
    // Text from an earlier attempt that failed is offered again instead of the starting value.
    if (auto it = drafts_.find(key); it != drafts_.end()) r.draft = it->second;
    const AnswerGuard::Ticket shown = screen_.ticket();
    r.updateCallback = [this, shown, order, service, key](double amount, const std::string& written,
                                                          const AnswerGuard::Ticket& changer) {
        // The callback holds a bare this, so the ticket is asked before the tab is used. The
        // discard callback below captures the order alone and needs no such check.
        if (shown.alive()) sendAdd({order, changer, key, written}, service, amount);
    };
    r.discardCallback = [order] { order::reenterOrderScreen(order::kTicketTab, *order); };
    ui::openChanger(std::move(r));
}

void TicketTab::openChange(const ServiceModel& item) {
    if (!order_ || itemRequestUnderWay() || isClosed(*order_)) return;
    ui::ChangerRequest r = changeRequest(item);
    const order::OrderRef order = order_;
    const std::string key = draftKey(*order, "item", item.id());
    if (auto it = drafts_.find(key); it != drafts_.end()) r.draft = it->second;
    const AnswerGuard::Ticket shown = screen_.ticket();
    // The delete button is made by the changer, which passes in its own ticket. A tap counts while
    // both the order screen and that changer are still there.
    r.sideButtonProvider = [this, shown, order,
                            item](const AnswerGuard::Ticket& changer) -> engine::ObjectRef {
        return CE::getDeleteButton([this, shown, order, item, changer] {
            if (shown.alive() && changer.isCurrent()) confirmRemove(order, item, changer);
        });
    };
    r.updateCallback = [this, shown, order, item, key](double number, const std::string& written,
                                                       const AnswerGuard::Ticket& changer) {
        if (shown.alive()) sendChange({order, changer, key, written}, item, number);
    };
    r.discardCallback = [order] { order::reenterOrderScreen(order::kTicketTab, *order); };
    ui::openChanger(std::move(r));
}

void TicketTab::itemDone(const AnswerGuard::Ticket& sent, const ItemSend& send) {
    engine::native::setActivityIndicator(false);
    // Removals come with an empty key, having no text to keep or forget here.
    if (!send.draftKey.empty()) drafts_.erase(send.draftKey);
    // Back to the order screen on this tab with the order as the server confirmed it.
    if (stillShown(sent, send.changer)) order::reenterOrderScreen(order::kTicketTab, *send.order);
}

void TicketTab::itemFailed(const AnswerGuard::Ticket& sent, const ItemSend& send,
                           const std::string& message) {
    engine::native::setActivityIndicator(false);
    // Kept for the next try on this item, wherever the provider is now.
    if (!send.draftKey.empty()) drafts_[send.draftKey] = send.written;
    if (!stillShown(sent, send.changer)) return;
    // Asked again when the alert is closed: the provider may have gone elsewhere while it was up,
    // and should not be pulled back.
    errorAlert(message, [sent, send] {
        if (stillShown(sent, send.changer))
            order::reenterOrderScreen(order::kTicketTab, *send.order);
    });
}

// Skipped while an item change or a waiver awaits its answer: itemDone and itemKept re-enter the
// order screen themselves, and a waiver put in the outbox calls draw.
void TicketTab::outboxChanged() {
    if (order_ && !itemRequestUnderWay() && !waiverUnderWay()) draw();
}

// Hands the change to the outbox and returns true; the caller must then stop, or the change would
// go out a second time through the controller. False means there is no session or no order id and
// nothing was sent.
bool TicketTab::submit(const AnswerGuard::Ticket& sent, const ItemSend& send, outbox::Change change,
                       std::function<void(const json&)> applied) {
    session::UserSession* s = session::UserSession::current();
    if (!s || !send.order->id()) return false;
    s->outbox().submit(std::move(change), [this, sent, send, applied](const outbox::Outcome& o) {
        // Comes before anything else in each outcome; when it says no, the tab is left alone.
        if (!sent.answered()) return;
        using OutcomeKind = outbox::Outcome::Kind;
        if (o.kind == OutcomeKind::Applied) return applied(o.result);
        if (o.kind == OutcomeKind::Refused) return itemFailed(sent, send, o.message);
        // Two outcomes are left: kept just now, which raises the alert, and queued behind earlier
        // changes, which stays silent.
        itemKept(sent, send, o.change, o.kind == OutcomeKind::Kept);
    });
    return true;
}

void TicketTab::itemKept(const AnswerGuard::Ticket& sent, const ItemSend& send,
                         std::uint64_t change, bool now) {
    engine::native::setActivityIndicator(false);
    // The outbox holds the change now, so its text is no longer needed as a draft.
    if (!send.draftKey.empty()) drafts_.erase(send.draftKey);
    // Back to the order screen, the change shown waiting.
    if (stillShown(sent, send.changer)) order::reenterOrderScreen(order::kTicketTab, *send.order);
    if (now) ui::showKeptAlert(change);
}

// Sends an addition through the outbox, or through the controller when submit declines. Both ways
// reload the order from the answer before itemDone, because itemDone re-enters the screen with
// that same order.
void TicketTab::sendAdd(ItemSend send, const ServiceOriginModel& service, double amount) {
    const std::optional<AnswerGuard::Ticket> sent = screen_.send(send.order->id(), kItemChange);
    // Nothing comes back while an earlier item change of this order is under way, so a second tap
    // ends here.
    if (!sent) return;
    engine::native::setActivityIndicator(true);
    const order::OrderRef order = send.order;
    // The number typed is a price for a custom service and a quantity otherwise: 19.99 goes out as
    // price 19.99 with quantity 1, while 3 goes out as quantity 3.
    const bool custom = service.custom_pricing();
    outbox::Change add = outbox::itemAdd(order->id().value_or(0), service.id().value_or(0),
                                         custom ? "price" : "quantity", amount,
                                         service.name().value_or("") + ": " + send.written);
    if (custom) add.fields["quantity"] = 1;
    if (submit(*sent, send, std::move(add), [this, sent = *sent, send](const json& result) {
            if (const json* fresh = member(result, "order"); fresh && fresh->is_object())
                send.order->reload_from_response(*fresh);
            itemDone(sent, send);
        }))
        return;
    controller_.addService(
        *order, service, amount,
        [this, sent = *sent, send](const json& result) {
            // Without submit in between, the callbacks have to make this check themselves.
            if (!sent.answered()) return;
            if (const json* fresh = member(result, "order"); fresh && fresh->is_object())
                send.order->reload_from_response(*fresh);
            itemDone(sent, send);
        },
        [this, sent = *sent, send](const std::string& message) {
            if (sent.answered()) itemFailed(sent, send, message);
        });
}

void TicketTab::sendChange(ItemSend send, const ServiceModel& item, double number) {
    const std::optional<AnswerGuard::Ticket> sent = screen_.send(send.order->id(), kItemChange);
    if (!sent) return;
    engine::native::setActivityIndicator(true);
    const order::OrderRef order = send.order;
    const json fields = changeFields(item, number);
    // changeFields gives an object with a single field, so its first key, "quantity" or "price",
    // is the name of what changes.
    if (submit(
            *sent, send,
            outbox::itemChange(order->id().value_or(0), item.id().value_or(0), fields.begin().key(),
                               number, item.name().value_or("") + ": " + send.written),
            [this, sent = *sent, send](const json& result) {
                if (const json* fresh = member(result, "order"); fresh && fresh->is_object())
                    send.order->reload_from_response(*fresh);
                itemDone(sent, send);
            }))
        return;
    // The controller reloads the order from the answer before success runs.
    controller_.modifyOrderItem(
        order, item, changeFields(item, number),
        [this, sent = *sent, send](const ServiceModel&) {
            if (sent.answered()) itemDone(sent, send);
        },
        [this, sent = *sent, send](const std::string& message) {
            if (sent.answered()) itemFailed(sent, send, message);
        });
}

// Asks before removing. Buttons count from 1, so "Yes" is 1 here, whereas the waiver's alert lists
// "No" first and its "Yes" is 2.
void TicketTab::confirmRemove(const order::OrderRef& order, const ServiceModel& item,
                              const AnswerGuard::Ticket& changer) {
    kbdown();
    const AnswerGuard::Ticket shown = screen_.ticket();
    engine::native::showAlert("Item deletetion", "Do you want to remove this item from order?",
                              {"Yes", "No"},
                              [this, shown, changer, order, item](const engine::AlertEvent& e) {
                                  if (!e.pressed(1)) return;
                                  // Both may have changed while the question was up. The empty key
                                  // and text tell itemFailed that there is no draft to keep.
                                  if (shown.alive() && changer.isCurrent())
                                      sendRemove({order, changer, "", ""}, item);
                              });
}

// Follows the same two ways as an addition, with one difference in the answer: the outbox result
// wraps the order in "order", while the controller hands over the record itself.
void TicketTab::sendRemove(ItemSend send, const ServiceModel& item) {
    const std::optional<AnswerGuard::Ticket> sent = screen_.send(send.order->id(), kItemChange);
    if (!sent) return;
    engine::native::setActivityIndicator(true);
    const order::OrderRef order = send.order;
    if (submit(*sent, send,
               outbox::itemRemove(order->id().value_or(0), item.id().value_or(0),
                                  "Remove " + item.name().value_or("")),
               [this, sent = *sent, send, item](const json& result) {
                   if (const json* fresh = member(result, "order"); fresh && fresh->is_object()) {
                       send.order->reload_from_response(*fresh);
                   } else {
                       // With no order in the answer the item is taken out by its id; the totals
                       // stay as they were, since no new figures came.
                       auto& items = send.order->orderitems();
                       std::erase_if(items,
                                     [&](const ServiceModel& i) { return i.id() == item.id(); });
                   }
                   // The send carries no key, so the draft of a failed change to this item is
                   // dropped here; the item it belonged to is gone.
                   drafts_.erase(draftKey(*send.order, "item", item.id()));
                   itemDone(sent, send);
               }))
        return;
    controller_.removeService(
        *order, item,
        [this, sent = *sent, send](const ServiceModel& removed, const json& record) {
            if (!sent.answered()) return;
            if (record.is_object()) {
                // The server's figures after the removal: items, totals and pay.
                send.order->reload_from_response(record);
            } else {
                auto& items = send.order->orderitems();
                std::erase_if(items, [&](const ServiceModel& i) { return i.id() == removed.id(); });
            }
            drafts_.erase(draftKey(*send.order, "item", removed.id()));
            itemDone(sent, send);
        },
        [this, sent = *sent, send](const std::string& message) {
            if (sent.answered()) itemFailed(sent, send, message);
        });
}

void TicketTab::confirmWaive() {
    if (!order_ || waiverUnderWay()) return;
    engine::native::showAlert("Confirmation",
                              "Do you want to waive the rush pricing for this order?",
                              {"No", "Yes"}, screen_.bind([this](const engine::AlertEvent& e) {
                                  if (e.pressed(2)) sendWaive();
                              }));
}

// Sends the waiver through the outbox when the order and the user both have ids, and through the
// controller otherwise. Both ways share waived for a success and call answered before it.
void TicketTab::sendWaive() {
    if (!order_ || !globalUserModel) return;
    const std::optional<AnswerGuard::Ticket> sent = screen_.send(order_->id(), kWaiver);
    if (!sent) return;
    const order::OrderRef order = order_;
    auto waived = [this, sent = *sent, order](const json& result) {
        if (!sent.subjectShown()) return;
        // The order on screen now is this one (perhaps opened again): the server's record
        // becomes the screen's, and the tab is drawn from it when it is the one shown.
        const bool drawn = isVisible() && order_ && order_->id() == order->id();
        // The line changes before the result is looked at, so it says the waiver is on even when
        // the answer holds no record.
        if (drawn) {
            rush_->setText(kWaivedText);
            rush_->hideButton();
        }
        if (!result.is_object()) return;
        auto fresh = std::make_shared<OrderModel>(result);
        // The screen takes the new order even when another tab is showing; this tab is redrawn
        // just when it is the visible one. show then starts a new drawing, which drops a catalogue
        // answer still on its way.
        if (setModel_) setModel_(fresh);
        if (drawn) show(fresh, scroll_, setModel_);
    };
    if (session::UserSession* s = session::UserSession::current();
        s && order->id() && globalUserModel->id()) {
        s->outbox().submit(outbox::rushWaiver(*order->id(), *globalUserModel->id()),
                           [this, sent = *sent, order, waived](const outbox::Outcome& o) {
                               if (!sent.answered()) return;
                               using OutcomeKind = outbox::Outcome::Kind;
                               if (o.kind == OutcomeKind::Applied) return waived(o.result);
                               if (o.kind == OutcomeKind::Refused) {
                                   if (sent.subjectShown()) errorAlert(o.message);
                                   return;
                               }
                               // The waiver was kept or queued. draw finds it in the outbox and
                               // replaces the rush line and its button with the waiting text.
                               if (sent.subjectShown() && order_ && order_->id() == order->id())
                                   draw();
                               if (o.kind == OutcomeKind::Kept) ui::showKeptAlert(o.change);
                           });
        return;
    }
    // Reached without a session or without one of the ids. The outcome is applied or refused, with
    // nothing kept for later.
    controller_.onWaive(
        *globalUserModel, *order,
        [sent = *sent, waived](const json& result) {
            if (sent.answered()) waived(result);
        },
        [sent = *sent](const std::string& message) {
            if (sent.answered() && sent.subjectShown()) errorAlert(message);
        });
}

}  // namespace ticket
