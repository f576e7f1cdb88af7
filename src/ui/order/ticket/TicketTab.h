#pragma once

// Tab 3 of the order screen: what the client is charged, the rush state with its waiver, the
// tip, and the items with the provider's pay. While the order is open the provider adds
// catalogue services, changes quantities and amounts on the value changer, removes items and
// waives rush pricing. Every figure shown is the server's; every change is sent, and the tab
// comes back through a fresh show of the order screen with the server's answer.
//
// One change at a time per order: while an item request of this order is under way, its item
// flows send nothing more; while its waiver is under way, the rush button does nothing. Another
// order is never held up. An answer (and its "Error" alert) changes the screen only while its
// order is on screen: on the changer it was sent from, or on the order screen showing that
// order. A refused change leaves the order as the server last confirmed it, and the changer
// offers the typed value again.
//
// A change that fails for lack of network waits in the outbox: its item shows the value waiting
// to be sent, an added service or a removal a line under the items, a waiver the rush line.

#include <map>
#include <memory>
#include <string>

#include "core/AnswerGuard.h"
#include "core/LatestOnly.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"
#include "modules/order/OrderController.h"
#include "modules/outbox/Change.h"
#include "ui/order/OrderTab.h"
#include "ui/order/ticket/PriceFrame.h"
#include "ui/order/ticket/RushButton.h"
#include "ui/order/ticket/ServicesList.h"

namespace ticket {

class TicketTab : public order::OrderTab {
  public:
    static std::shared_ptr<TicketTab> create(OrderController& controller, AnswerGuard& screen);
    TicketTab(OrderController& controller, AnswerGuard& screen)
        : controller_(controller), screen_(screen) {}

    // Kinds of change, each one at a time per order: adding, changing and removing items; the
    // rush waiver.
    static constexpr const char* kItemChange = "item";
    static constexpr const char* kWaiver = "rush";

    void show(const order::OrderRef& order,
              const std::shared_ptr<engine::widget::ScrollView>& scroll,
              const order::ModelSetter& setModel) override;

    // The plus / minus button: asks for the catalogue, or hides it again (not while it loads).
    void onPlus();
    void onMinus();
    // The value changer for adding a catalogue service / changing an item.
    void openAdd(const ServiceOriginModel& service);
    void openChange(const ServiceModel& item);
    // The delete icon on the changer: asks, then removes the item.
    void confirmRemove(const order::OrderRef& order, const ServiceModel& item,
                       const AnswerGuard::Ticket& changer);
    // The rush button: asks, then waives rush pricing.
    void confirmWaive();

    const order::OrderRef& order() const { return order_; }
    const std::shared_ptr<PriceFrame>& priceFrame() const { return price_; }
    const std::shared_ptr<RushButton>& rushLine() const { return rush_; }
    // The tip line's text; empty while it is hidden.
    std::string tipLine() const;
    const std::shared_ptr<ServicesList>& itemsList() const { return items_; }
    const std::shared_ptr<ServicesList>& catalogueList() const { return catalogue_; }
    bool plusShown() const;
    bool minusShown() const;
    bool catalogueLoading() const { return loading_; }
    // A change of the order shown awaits its answer.
    bool itemRequestUnderWay() const { return order_ && screen_.busy(order_->id(), kItemChange); }
    bool waiverUnderWay() const { return order_ && screen_.busy(order_->id(), kWaiver); }
    bool spinnerShown() const { return spinner_ != nullptr; }
    void outboxChanged() override;

    static constexpr double kTop = 30, kItemsGap = 50, kButtonMinY = 600, kCatalogueGap = 200;

  private:
    void build();
    void draw();
    void drawTip();
    void placePlusMinus(double listBottom);
    void showPlus(bool plus);
    void showSpinner();
    void removeSpinner();
    void onCatalogue(std::vector<ServiceOriginModel> services);
    void onCatalogueFailed(const std::string& message);
    void scrollToBottom();

    // An item change of the order, sent from the changer (whose ticket says whether the
    // provider is still on it).
    struct ItemSend {
        order::OrderRef order;
        AnswerGuard::Ticket changer;
        std::string draftKey;  // where a refused value is kept ("" for a removal)
        std::string written;
    };
    void sendAdd(ItemSend send, const ServiceOriginModel& service, double amount);
    void sendChange(ItemSend send, const ServiceModel& item, double number);
    void sendRemove(ItemSend send, const ServiceModel& item);
    void itemDone(const AnswerGuard::Ticket& sent, const ItemSend& send);
    void itemFailed(const AnswerGuard::Ticket& sent, const ItemSend& send,
                    const std::string& message);
    // Kept in the outbox (now: rather than queued behind an earlier change of the order).
    void itemKept(const AnswerGuard::Ticket& sent, const ItemSend& send, std::uint64_t change,
                  bool now);
    // The change through the provider's outbox; false without a session (sent as before).
    // applied gets the server's result.
    bool submit(const AnswerGuard::Ticket& sent, const ItemSend& send, outbox::Change change,
                std::function<void(const nlohmann::json& result)> applied);
    void sendWaive();
    std::string draftKey(const OrderModel& order, const char* kind,
                         std::optional<std::int64_t> id) const;

    OrderController& controller_;
    AnswerGuard& screen_;
    order::OrderRef order_;
    std::shared_ptr<engine::widget::ScrollView> scroll_;
    order::ModelSetter setModel_;

    std::shared_ptr<PriceFrame> price_;
    std::shared_ptr<RushButton> rush_;
    engine::GroupRef tip_;
    std::shared_ptr<engine::Text> tipText_;
    std::shared_ptr<ServicesList> items_, catalogue_;
    engine::GroupRef plusMinus_;
    std::shared_ptr<engine::widget::Button> plus_, minus_;
    std::shared_ptr<engine::Image> spinner_;
    double itemsTop_ = 0, buttonY_ = 0;

    // The catalogue of an earlier drawing changes nothing on screen.
    LatestOnly drawings_;
    bool loading_ = false;
    // Values the server refused, by order and item or service, offered again on the changer.
    std::map<std::string, std::string> drafts_;
};

}  // namespace ticket
