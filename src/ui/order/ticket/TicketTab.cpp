/*
 * Draws an order's charge, rush state, tip and items, and runs the requests that change them. Each
 * show starts a new drawing, stores the order and lays the tab out downwards, every part placed
 * from the one above it. Catalogue and waiver answers carry the tag of the drawing they were asked
 * from and leave the screen alone once a newer one has begun. Item requests instead hold on to
 * their order and end by re-entering the order screen. Callbacks that use the tab first check a
 * shared flag that the destructor clears.
 */
#include "ui/order/ticket/TicketTab.h"

#include <algorithm>

#include "core/Globals.h"
#include "core/SceneNames.h"
#include "core/UtilsActions.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "engine/runtime/Runtime.h"
#include "models/UserModel.h"
#include "modules/system/Routes.h"
#include "ui/common/CElements.h"
#include "ui/common/ChangerRequest.h"
#include "ui/common/Paints.h"
#include "ui/common/Screen.h"
#include "ui/order/ticket/TicketRules.h"

namespace ticket {

namespace {

using json = nlohmann::json;
namespace CE = ui::CElements;

constexpr double kRushY = 250, kTipY = 320, kSpinnerGap = 120, kListTopInView = 130;

// Gives null for a record that is not an object as well as for an absent key. The pointer leads
// into the record, so it must not outlive it.
const json* member(const json& record, const char* key) {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it == record.end() ? nullptr : &*it;
}

std::string currentScene() {
    return engine::Runtime::current().composer().getSceneName("current");
}

// After an item request: back to the order screen on this tab with the order as the server
// last confirmed it, unless the provider has gone elsewhere meanwhile.
void returnToTicket(const OrderModel& order) {
    const std::string here = currentScene();
    if (here == kChangerScene || here == kOrderScene)
        order::reenterOrderScreen(order::kTicketTab, order);
}

void errorAlert(const std::string& message, std::function<void()> then = nullptr) {
    engine::native::showAlert("Error", message, {"Ok"},
                              [then = std::move(then)](const engine::AlertEvent&) {
                                  // The event is not examined, so the follow-up runs however the
                                  // alert is closed.
                                  if (then) then();
                              });
}

}  // namespace

std::shared_ptr<TicketTab> TicketTab::create(OrderController& controller) {
    auto tab = std::make_shared<TicketTab>(controller);
    tab->name = "TicketTab";
    tab->build();
    return tab;
}

TicketTab::~TicketTab() {
    *alive_ = false;
}

// Creates the fixed parts once, still without data; the plus and minus buttons are missing here
// because every drawing makes them anew at a height that depends on the items.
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
    // The icon may fail to load, in which case the tip line consists of its text alone.
    if (auto icon = engine::display::newImage("new-images/orderButtons/dollarBill.png")) {
        icon->setAnchor(1, 0.5);
        icon->name = "tipIcon";
        tip_->insert(icon);
    }
    tipText_ = engine::display::newText("", {"system", 30});
    tipText_->setColor(0.25, 0.25, 0.25);
    tipText_->setAnchor(0, 0.5);
    tip_->insert(tipText_);
    tip_->setVisible(false);
    insert(tip_);

    items_ = ServicesList::create(width);
    // The first callback serves items and the second catalogue services; each list gets just the
    // one for the kind of entry it holds.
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
    // Outdates the tags of earlier catalogue requests. Their answers then return early without
    // clearing loading_ or the spinner, which is why both are reset below; otherwise the plus
    // button would stay dead. itemBusy_ and waiving_ are left alone, because their own answers
    // clear them whichever drawing is current.
    shows_.begin();
    order_ = order;
    scroll_ = scroll;
    setModel_ = setModel;
    loading_ = false;
    removeSpinner();
    scroll_->setIsLocked(false);
    scroll_->setVerticalScrollDisabled(false);
    // Drawing reads the order throughout, so it is skipped when there is none.
    if (order_) draw();
    engine::widget::ScrollToOptions top;
    top.y = 0;
    top.time = 50;
    scroll_->scrollToPosition(top);
}

void TicketTab::draw() {
    // The tip comes first because its visibility decides where the items start: at 320 + 70 = 390
    // with a tip, at 320 without.
    drawTip();
    const RushLine line = ticket::rushLine(*order_);
    rush_->setText(line.text);
    if (line.waiveButton)
        rush_->showButton();
    else
        rush_->hideButton();

    const bool closed = isClosed(*order_);
    std::vector<ListEntry> entries(order_->orderitems().begin(), order_->orderitems().end());
    items_->setData(std::move(entries), closed);
    itemsTop_ = tip_->isVisible() ? kTipY + 70 : kTipY;
    items_->setPosition(0, itemsTop_);
    // Needs the list filled and placed, since the buttons go below its bottom edge.
    placePlusMinus(itemsTop_ + items_->getHeight());
    // A new drawing starts with the catalogue hidden, matching the plus button that was just
    // shown.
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
    // The icon is looked up by name because it may not exist; then iconWidth stays 0 and the text
    // is centred alone.
    for (const auto& child : tip_->children())
        if (child->name == "tipIcon") iconWidth = child->contentWidth() + 12;
    // The icon is anchored at its right edge and the text at its left. With an icon 40 wide and a
    // text 200 wide, iconWidth is 52 and start is -126 + 52 = -74: the icon spans -126 to -86, the
    // text -74 to 126, so the pair is centred on 0.
    const double start = -(iconWidth + tipText_->width()) / 2 + iconWidth;
    for (const auto& child : tip_->children())
        if (child->name == "tipIcon") child->setPosition(start - 12, 0);
    tipText_->setPosition(start, 0);
    tip_->setPosition(0, kTipY);
}

void TicketTab::placePlusMinus(double listBottom) {
    // The group from the previous drawing is removed first, or two sets of buttons would pile up.
    if (plusMinus_) plusMinus_->removeSelf();
    plusMinus_ = engine::Group::create();
    plusMinus_->name = "plusMinus";
    plus_ = CE::getPlusButton([this] { onPlus(); });
    minus_ = CE::getMinusButton([this] { onMinus(); });
    plusMinus_->insert(plus_);
    plusMinus_->insert(minus_);
    // Short lists keep the buttons at 600: a bottom at 420 would give 470, so 600 is used, while a
    // bottom at 920 gives 970. The spinner, the catalogue and the scroll height are all measured
    // from this value, so it must be set before them.
    buttonY_ = std::max(listBottom + kItemsGap, kButtonMinY);
    plusMinus_->setPosition(0, buttonY_);
    insert(plusMinus_);
    showPlus(true);
    // Hides the whole group on a closed order; plusShown and minusShown check the group too, so
    // both are then false.
    plusMinus_->setVisible(!isClosed(*order_));
    scroll_->setScrollHeight(buttonY_ + 100);
}

// Both buttons sit at the same spot, so exactly one is made visible. They exist only after
// placePlusMinus has run.
void TicketTab::showPlus(bool plus) {
    plus_->setVisible(plus);
    minus_->setVisible(!plus);
}

bool TicketTab::plusShown() const {
    return plusMinus_ && plusMinus_->isVisible() && plus_->isVisible();
}

bool TicketTab::minusShown() const {
    return plusMinus_ && plusMinus_->isVisible() && minus_->isVisible();
}

std::string TicketTab::tipLine() const {
    return tip_->isVisible() ? tipText_->text() : "";
}

void TicketTab::update(double) {
    // The step is fixed per call and ignores the time passed in, so 36 calls make a full turn.
    if (spinner_) spinner_->setRotation(spinner_->rotation() + 10);
}

void TicketTab::showSpinner() {
    // Keeps it to one spinner at a time. If the image cannot be made, spinner_ stays null and
    // loading goes on without it, since loading_ is what guards the request.
    removeSpinner();
    spinner_ = engine::display::newImage("images/Splash/spinner@2x.png");
    if (!spinner_) return;
    spinner_->setTint(ui::hexColor("#006D99"));
    spinner_->setPosition(0, buttonY_ + kSpinnerGap);
    insert(spinner_);
}

void TicketTab::removeSpinner() {
    if (spinner_) spinner_->removeSelf();
    spinner_.reset();
}

void TicketTab::scrollToBottom() {
    engine::widget::ScrollToOptions o;
    o.y = scroll_->minContentY();
    o.time = 100;
    scroll_->scrollToPosition(o);
}

void TicketTab::onPlus() {
    if (loading_ || !order_ || isClosed(*order_)) return;
    // Set before the request goes out, so further taps on plus or minus do nothing until an answer
    // or a new show clears it.
    loading_ = true;
    showSpinner();
    showPlus(false);
    // Makes room for the spinner, which sits 120 below the buttons, before scrolling down to it.
    scroll_->setScrollHeight(buttonY_ + 200);
    scrollToBottom();
    // The tag is taken now and travels with both callbacks, so the answer can be matched to the
    // drawing that asked for it.
    const LatestOnly::Tag show = shows_.latest();
    std::weak_ptr<bool> alive = alive_;
    controller_.getServicesList(
        *order_,
        [this, alive, show](std::vector<ServiceOriginModel> services) {
            if (auto a = alive.lock(); a && *a) onCatalogue(show, std::move(services));
        },
        [this, alive, show](const std::string& message) {
            if (auto a = alive.lock(); a && *a) onCatalogueFailed(show, message);
        });
}

void TicketTab::onMinus() {
    // The catalogue cannot be hidden before its answer.
    if (loading_) return;
    // The list is only hidden, not emptied; the next plus asks the controller for the catalogue
    // again and refills it.
    catalogue_->setVisible(false);
    scroll_->setScrollHeight(buttonY_ + 100);
    scrollToBottom();
    showPlus(true);
}

void TicketTab::onCatalogue(LatestOnly::Tag show, std::vector<ServiceOriginModel> services) {
    // This check must come before any change: after a newer show, loading_ and the spinner may
    // belong to another request.
    if (!shows_.isLatest(show)) return;
    removeSpinner();
    loading_ = false;
    std::vector<ListEntry> entries;
    // Filtered against the order as it stands when the answer arrives, not when plus was tapped.
    for (ServiceOriginModel& s : notOnTicket(services, *order_)) entries.emplace_back(std::move(s));
    catalogue_->setData(std::move(entries), isClosed(*order_), order_->rush());
    // Keeps 200 below the items and at least 100 below the buttons. Items ending at 420 put the
    // buttons at 600, so the list starts at max(620, 700) = 700; items ending at 920 put them at
    // 970, giving max(1120, 1070) = 1120.
    const double top = std::max(itemsTop_ + items_->getHeight() + kCatalogueGap, buttonY_ + 100);
    catalogue_->setPosition(0, top);
    catalogue_->setVisible(true);
    scroll_->setScrollHeight(top + catalogue_->getHeight() + 50);
    engine::widget::ScrollToOptions o;
    // Scrolling down means a negative y. A list at 1120 asks for -990, which leaves its top 130
    // below the top of the view; if the content ends sooner, say at -800, the larger value -800 is
    // used. The scroll height is set first so that the limit takes in the new list.
    o.y = std::max(-(top - kListTopInView), scroll_->minContentY());
    o.time = 100;
    scroll_->scrollToPosition(o);
}

void TicketTab::onCatalogueFailed(LatestOnly::Tag show, const std::string& message) {
    if (!shows_.isLatest(show)) return;
    removeSpinner();
    loading_ = false;
    errorAlert(message);
    // Brings plus back in place of the minus shown during loading, so the provider can ask again.
    showPlus(true);
    scroll_->setScrollHeight(buttonY_ + 100);
    scrollToBottom();
}

std::string TicketTab::draftKey(const OrderModel& order, const char* kind,
                                std::optional<std::int64_t> id) const {
    // The kind keeps equal ids apart: item 7 and service 7 of order 12 become "12/item/7" and
    // "12/service/7". A missing id counts as 0.
    return std::to_string(order.id().value_or(0)) + "/" + kind + "/" +
           std::to_string(id.value_or(0));
}

void TicketTab::openAdd(const ServiceOriginModel& service) {
    // Nothing opens while an item request is under way or once the order is closed.
    if (!order_ || itemBusy_ || isClosed(*order_)) return;
    ui::ChangerRequest r = addRequest(service);
    // The callbacks keep this order rather than reading order_ later, so the value goes to the
    // order the changer was opened for even if the tab has since been shown another.
    const order::OrderRef order = order_;
    const std::string key = draftKey(*order, "service", service.id());
    // A value refused earlier for the same order and service is handed over as the draft, exactly
    // as it was written.
    if (auto it = drafts_.find(key); it != drafts_.end()) r.draft = it->second;
    std::weak_ptr<bool> alive = alive_;
    r.updateCallback = [this, alive, order, service](double amount, const std::string& written) {
        if (auto a = alive.lock(); a && *a) sendAdd(order, service, amount, written);
    };
    // Discarding needs only the order, so this callback leaves the tab out and has no alive check.
    r.discardCallback = [order] { order::reenterOrderScreen(order::kTicketTab, *order); };
    ui::openChanger(std::move(r));
}

void TicketTab::openChange(const ServiceModel& item) {
    if (!order_ || itemBusy_ || isClosed(*order_)) return;
    ui::ChangerRequest r = changeRequest(item);
    const order::OrderRef order = order_;
    const std::string key = draftKey(*order, "item", item.id());
    if (auto it = drafts_.find(key); it != drafts_.end()) r.draft = it->second;
    std::weak_ptr<bool> alive = alive_;
    // The delete button is made when the changer asks for it; the tab is checked at the tap, not
    // when the button is built.
    r.sideButtonProvider = [this, alive, order, item]() -> engine::ObjectRef {
        return CE::getDeleteButton([this, alive, order, item] {
            if (auto a = alive.lock(); a && *a) confirmRemove(order, item);
        });
    };
    r.updateCallback = [this, alive, order, item](double number, const std::string& written) {
        if (auto a = alive.lock(); a && *a) sendChange(order, item, number, written);
    };
    r.discardCallback = [order] { order::reenterOrderScreen(order::kTicketTab, *order); };
    ui::openChanger(std::move(r));
}

void TicketTab::itemFailed(const order::OrderRef& order, const std::string& key,
                           const std::string& written, const std::string& message) {
    itemBusy_ = false;
    engine::native::setActivityIndicator(false);
    // A removal passes an empty key, as it has no typed value to keep. For the others the text is
    // stored under the key that openAdd and openChange look up.
    if (!key.empty()) drafts_[key] = written;
    // The return waits until the alert is closed, so the message is read before the screen
    // changes.
    errorAlert(message, [order] { returnToTicket(*order); });
}

void TicketTab::sendAdd(const order::OrderRef& order, const ServiceOriginModel& service,
                        double amount, const std::string& written) {
    if (itemBusy_) return;
    // Shared by adding, changing and removing, so one of them blocks the other two as well.
    // Success and failure must both clear it, or no item could be changed again.
    itemBusy_ = true;
    engine::native::setActivityIndicator(true);
    const std::string key = draftKey(*order, "service", service.id());
    std::weak_ptr<bool> alive = alive_;
    controller_.addService(
        *order, service, amount,
        [this, alive, order, key](const json& result) {
            if (auto a = alive.lock(); !a || !*a) return;
            itemBusy_ = false;
            engine::native::setActivityIndicator(false);
            // The order is updated in place before the screen is entered again. An answer without
            // an order object leaves it as it was, and the return still happens.
            if (const json* fresh = member(result, "order"); fresh && fresh->is_object())
                order->reload_from_response(*fresh);
            // The value was accepted, so an older refused one must not be offered next time.
            drafts_.erase(key);
            returnToTicket(*order);
        },
        [this, alive, order, key, written](const std::string& message) {
            if (auto a = alive.lock(); a && *a) itemFailed(order, key, written, message);
        });
}

void TicketTab::sendChange(const order::OrderRef& order, const ServiceModel& item, double number,
                           const std::string& written) {
    if (itemBusy_) return;
    itemBusy_ = true;
    engine::native::setActivityIndicator(true);
    const std::string key = draftKey(*order, "item", item.id());
    std::weak_ptr<bool> alive = alive_;
    // The controller reloads the order from the answer before success runs.
    controller_.modifyOrderItem(
        order, item, changeFields(item, number),
        [this, alive, order, key](const ServiceModel&) {
            if (auto a = alive.lock(); !a || !*a) return;
            itemBusy_ = false;
            engine::native::setActivityIndicator(false);
            drafts_.erase(key);
            returnToTicket(*order);
        },
        [this, alive, order, key, written](const std::string& message) {
            if (auto a = alive.lock(); a && *a) itemFailed(order, key, written, message);
        });
}

void TicketTab::confirmRemove(const order::OrderRef& order, const ServiceModel& item) {
    kbdown();
    std::weak_ptr<bool> alive = alive_;
    engine::native::showAlert("Item deletetion", "Do you want to remove this item from order?",
                              {"Yes", "No"},
                              [this, alive, order, item](const engine::AlertEvent& e) {
                                  // Button indexes start at 1 and follow the order of the labels,
                                  // so 1 is "Yes" here, while the waiver alert lists "No" first
                                  // and tests for 2. Reordering the labels means changing the
                                  // test.
                                  if (e.action != "clicked" || e.index != 1) return;
                                  if (auto a = alive.lock(); a && *a) sendRemove(order, item);
                              });
}

void TicketTab::sendRemove(const order::OrderRef& order, const ServiceModel& item) {
    if (itemBusy_) return;
    itemBusy_ = true;
    engine::native::setActivityIndicator(true);
    std::weak_ptr<bool> alive = alive_;
    controller_.removeService(
        *order, item,
        [this, alive, order](const ServiceModel& removed, const json& record) {
            if (auto a = alive.lock(); !a || !*a) return;
            itemBusy_ = false;
            engine::native::setActivityIndicator(false);
            if (record.is_object()) {
                // The server's figures after the removal: items, totals and pay.
                order->reload_from_response(record);
            } else {
                auto& items = order->orderitems();
                // Without a record in the answer, the item is taken out by its id, and the order's
                // other figures stay as last received.
                std::erase_if(items, [&](const ServiceModel& i) { return i.id() == removed.id(); });
            }
            // A refused value typed for this item is dropped along with it.
            drafts_.erase(draftKey(*order, "item", removed.id()));
            returnToTicket(*order);
        },
        [this, alive, order](const std::string& message) {
            if (auto a = alive.lock(); a && *a) itemFailed(order, "", "", message);
        });
}

void TicketTab::confirmWaive() {
    if (waiving_) return;
    // Taken before the question is asked: if the tab is shown again while the alert is open, a
    // "Yes" no longer matches and sendWaive does nothing.
    const LatestOnly::Tag show = shows_.latest();
    std::weak_ptr<bool> alive = alive_;
    engine::native::showAlert("Confirmation",
                              "Do you want to waive the rush pricing for this order?",
                              {"No", "Yes"}, [this, alive, show](const engine::AlertEvent& e) {
                                  if (e.action != "clicked" || e.index != 2) return;
                                  if (auto a = alive.lock(); a && *a) sendWaive(show);
                              });
}

void TicketTab::sendWaive(LatestOnly::Tag drawing) {
    // Everything is checked again because time has passed since the question; the order and the
    // user must both exist, as they are dereferenced for the request.
    if (waiving_ || !shows_.isLatest(drawing) || !order_ || !globalUserModel) return;
    waiving_ = true;
    std::weak_ptr<bool> alive = alive_;
    controller_.onWaive(
        *globalUserModel, *order_,
        [this, alive, drawing](const json& result) {
            if (auto a = alive.lock(); !a || !*a) return;
            // Cleared before the tag is compared, since show does not reset it; a late answer that
            // returned first would leave the rush button blocked.
            waiving_ = false;
            if (!shows_.isLatest(drawing)) return;
            // The waived state appears at once, so it is there even when the answer brings no
            // record to redraw from.
            rush_->setText(kWaivedText);
            rush_->hideButton();
            if (!result.is_object()) return;
            auto fresh = std::make_shared<OrderModel>(result);
            // The new order is handed on through the setter before the tab redraws with it; that
            // show also starts a new drawing. The tag is called drawing here because a variable
            // named show would hide the method called next.
            if (setModel_) setModel_(fresh);
            show(fresh, scroll_, setModel_);
        },
        [this, alive, drawing](const std::string& message) {
            if (auto a = alive.lock(); !a || !*a) return;
            waiving_ = false;
            // A failure leaves the rush line and its button as they were, so the waiver can be
            // tried again.
            if (shows_.isLatest(drawing)) errorAlert(message);
        });
}

}  // namespace ticket
