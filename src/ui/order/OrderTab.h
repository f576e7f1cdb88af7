#pragma once

// What the order screen asks of its three tabs, and how they are made.
//
// A tab is a display group that the screen makes once (with the screen's controller) and puts
// into its scroll view at the horizontal centre (x 0 is the screen's centre line, y 0 the top
// of the scroll view's content). Only the current tab is visible. Selecting a tab calls its
// show with the current model; show redraws the tab wholly from that model, also when the tab
// was already selected.
//
// A tab that works on the order keeps the shared model it was shown with and:
//  - changes it in place from an answer and redraws (a status step), or
//  - builds a fresh model from an order record the server sent, hands it to the model setter
//    and calls its own show with it, or
//  - re-enters the screen with reenterOrderScreen (its own number and the model to show),
//    which shows that tab with that model without loading the order again.
//
// Answers belong to the order they were sent for. Tabs are made with the screen's guard
// (core/AnswerGuard.h), whose subject is the order shown: a change takes its ticket there
// (send), so it keeps only that order busy, and its answer changes the screen only while that
// order is shown.
//
// Each tab lives in its own class and folder (progress, info, ticket) and is wired into the
// screen by the composition root (OrderTabs), so the screen never includes a tab.

#include <functional>
#include <memory>

#include "core/AnswerGuard.h"
#include "engine/display/DisplayObject.h"
#include "engine/widget/ScrollView.h"
#include "models/OrderModel.h"

class OrderController;

namespace order {

using OrderRef = std::shared_ptr<OrderModel>;
// Replaces the screen's current model (the one every tab is shown with from then on).
using ModelSetter = std::function<void(const OrderRef& model)>;

// Tab numbers, as the tab bar and the `tab` scene parameter count them.
inline constexpr int kStatusTab = 1;
inline constexpr int kInfoTab = 2;
inline constexpr int kTicketTab = 3;

class OrderTab : public engine::Group {
  public:
    // Redraws the tab from the model. scroll is the screen's scroll view (tabs set its scroll
    // height and scroll it).
    virtual void show(const OrderRef& order,
                      const std::shared_ptr<engine::widget::ScrollView>& scroll,
                      const ModelSetter& setModel) = 0;
    // A popup went up over the screen / came down (a tab with native views hides them).
    virtual void onOverlayShown() {}
    virtual void onOverlayHidden() {}
    // The back button and the back key: a tab holding unsent work asks first and returns true,
    // then answers whether the provider leaves.
    virtual bool confirmLeave(std::function<void(bool leave)> /*answer*/) { return false; }
    // What waits in the outbox for the shown order changed (kept, sent, discarded): a tab that
    // marks waiting changes draws them again.
    virtual void outboxChanged() {}
};

// screen: the order screen's guard, begun with the order id at every show and ended when the
// screen is hidden.
using TabFactory =
    std::function<std::shared_ptr<OrderTab>(OrderController& controller, AnswerGuard& screen)>;

// The screen's three tabs, by number: 1 status (progress), 2 info, 3 ticket.
struct OrderTabs {
    TabFactory progress;
    TabFactory info;
    TabFactory ticket;
};

// Sets `tab` and `model` of data_obj's last_order_params and goes to the order screen with
// that record.
void reenterOrderScreen(int tab, const OrderModel& model);

}  // namespace order
