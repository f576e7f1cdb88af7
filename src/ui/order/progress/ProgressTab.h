#pragma once

// Tab 1 of the order screen: the order's status as a picture with its name, the button that
// moves it to the next status (finalizing at delivery), and cancelling with a reason while the
// server allows it. In service-request mode one "Complete" step finalizes from any open status.
//
// The order changes only on the server's answer: while a status step, a finalize or a
// cancellation is under way a second tap sends nothing, and a refused one leaves the order,
// the picture and the button as they were (the next tap tries the same step).

#include <memory>
#include <optional>
#include <string>

#include "core/LatestOnly.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"
#include "modules/order/OrderController.h"
#include "ui/order/OrderTab.h"
#include "ui/order/progress/ProgressRules.h"

namespace progress {

class ProgressTab : public order::OrderTab {
  public:
    static std::shared_ptr<ProgressTab> create(OrderController& controller);
    explicit ProgressTab(OrderController& controller) : controller_(controller) {}
    ~ProgressTab() override;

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
    bool requestUnderWay() const { return stepping_ || cancelling_; }
    // The reason of the last cancellation that failed (marked in the popup).
    const std::string& lastReason() const { return lastReason_; }

    static constexpr double kPictureTop = 60, kLabelHeight = 90;

  private:
    void build();
    void draw();
    void drawPicture(std::optional<int> number);
    void step(const Step& step);
    void stepDone(const order::OrderRef& order, const std::string& name);
    void stepFailed(const std::string& message);
    void sendCancel(const order::OrderRef& order, LatestOnly::Tag drawing,
                    const std::string& reason);
    bool serviceRequest() const;

    OrderController& controller_;
    order::OrderRef order_;
    std::shared_ptr<engine::widget::ScrollView> scroll_;

    engine::GroupRef picture_;
    std::shared_ptr<engine::Text> label_;
    std::shared_ptr<engine::widget::Button> statusButton_;
    std::optional<std::string> statusButtonLabel_;
    engine::GroupRef cancelButton_;
    std::string picturePath_;
    double pictureBottom_ = 0;

    LatestOnly shows_;
    bool stepping_ = false, cancelling_ = false;
    std::string lastReason_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace progress
