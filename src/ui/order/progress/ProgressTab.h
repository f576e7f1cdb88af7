#pragma once

// Tab 1 of the order screen: the order's status as a picture with its name, the button that
// moves it to the next status (finalizing at delivery), and cancelling with a reason while the
// server allows it. In service-request mode one "Complete" step finalizes from any open status.
//
// The order changes only on the server's answer: while a status step, a finalize or a
// cancellation of this order is under way a second tap sends nothing (another order's buttons
// still answer), and a refused one leaves the order, the picture and the button as they were
// (the next tap tries the same step). An answer changes the screen only while its order is
// shown; a cancellation that lands after the provider left the order leaves them where they
// are.
//
// A step that fails for lack of network is kept in the outbox: the tab then shows the order at
// the step waiting to be sent, marked so ("Waiting to be sent: Pick-up Complete"), and offers
// the step after it, which waits behind it. Cancelling is not offered while a step waits.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/AnswerGuard.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"
#include "modules/order/OrderController.h"
#include "ui/order/OrderTab.h"
#include "ui/order/progress/ProgressRules.h"

namespace progress {

class ProgressTab : public order::OrderTab {
  public:
    static std::shared_ptr<ProgressTab> create(OrderController& controller, AnswerGuard& screen);
    ProgressTab(OrderController& controller, AnswerGuard& screen)
        : controller_(controller), screen_(screen) {}

    // The kind of change a step, a finalize and a cancellation share: one at a time per order.
    static constexpr const char* kStatusChange = "status";

    void show(const order::OrderRef& order,
              const std::shared_ptr<engine::widget::ScrollView>& scroll,
              const order::ModelSetter& setModel) override;

    void onStatusButton();
    // Opens the reason popup.
    void onCancelButton();
    // A reason was chosen: asks, then cancels.
    void confirmCancel(const std::string& reason);

    const order::OrderRef& order() const { return order_; }
    std::string statusLabel() const;
    std::string picturePath() const;
    // The status button's label; nothing while there is none.
    std::optional<std::string> statusButton() const;
    bool cancelShown() const;
    // A step, finalize or cancellation of the order shown awaits its answer.
    bool requestUnderWay() const;
    // The reason of the last cancellation of the order shown that failed (marked in the popup).
    std::string lastReason() const;
    // The mark of a step waiting in the outbox; "" when none waits.
    std::string pendingMark() const;
    void outboxChanged() override;

    static constexpr double kPictureTop = 60, kLabelHeight = 90;

  private:
    void build();
    void draw();
    void drawPicture(std::optional<int> number, const std::string& statusName);
    // The order as it stands with the steps waiting in the outbox (the order itself when none).
    OrderModel withPendingSteps(std::string* mark) const;
    // A step kept in the outbox (alert: kept now, rather than queued behind earlier ones).
    void stepKept(const AnswerGuard::Ticket& sent, const order::OrderRef& order,
                  std::uint64_t change, bool alert);
    void step(const Step& step);
    void stepDone(const AnswerGuard::Ticket& sent, const order::OrderRef& order,
                  const std::string& status);
    void sendCancel(const order::OrderRef& order, const std::string& reason);
    bool serviceRequest() const;

    OrderController& controller_;
    AnswerGuard& screen_;
    order::OrderRef order_;
    std::shared_ptr<engine::widget::ScrollView> scroll_;

    engine::GroupRef picture_;
    std::shared_ptr<engine::Text> label_;
    std::shared_ptr<engine::Text> pending_;
    // What the status button and the picture go by: the order with its waiting steps.
    OrderModel shown_{nlohmann::json::object()};
    std::shared_ptr<engine::widget::Button> statusButton_;
    std::optional<std::string> statusButtonLabel_;
    engine::GroupRef cancelButton_;
    std::string picturePath_;
    double pictureBottom_ = 0;

    // The last refused cancellation's reason, per order.
    std::map<std::int64_t, std::string> lastReasons_;
};

}  // namespace progress
