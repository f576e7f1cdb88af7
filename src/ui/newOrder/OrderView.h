#pragma once

// The new-order screen: an order nobody has accepted yet, with its pickup on a map, its times,
// the client's preferences and, on sites with payments, what each service pays; accepting it
// (after a confirmation) or declining it with a reason. Every way out leads to the new orders
// list.
//
// Scene parameter: order (an order record). Accept and decline are sent once: while one is
// under way further taps send nothing, and a failure leaves everything as it was for another
// try.

#include <memory>
#include <string>

#include "core/AnswerGuard.h"
#include "core/SceneNames.h"
#include "engine/loop/EventLoop.h"
#include "engine/widget/Button.h"
#include "engine/widget/ScrollView.h"
#include "models/OrderModel.h"
#include "modules/order/OrderController.h"
#include "ui/common/CMapView.h"
#include "ui/common/Layout.h"
#include "ui/common/OverlayHooks.h"
#include "ui/common/topbar.h"
#include "ui/newOrder/OrderHead.h"
#include "ui/newOrder/RowsContainer.h"
#include "ui/newOrder/ServicesPanel.h"

namespace newOrder {

class OrderView : public ui::AppScene {
  public:
    static constexpr double kMapHeight = 350;

    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;
    void onOverlayShown() override;
    void onOverlayHidden() override;

    // The buttons.
    void accept();
    void decline();
    void warnDeclined();
    // Sends the decline with this reason (once while one is under way).
    void sendDecline(const std::string& reason);
    bool busy() const { return busy_; }

    // "Do you want to accept the order?", or the client's warning between the two fixed parts.
    static std::string confirmationText(const OrderModel& order);

    const std::shared_ptr<OrderModel>& order() const { return order_; }
    ui::CMapView* map() const { return map_.get(); }
    OrderHead* head() const { return head_.get(); }
    ServicesPanel* services() const { return services_.get(); }
    RowsContainer* rows(const std::string& tag) const;
    const std::shared_ptr<engine::widget::Button>& declineButton() const { return decline_; }
    const std::shared_ptr<engine::widget::Button>& declinedImage() const { return declined_; }
    OrderController& controller() { return controller_; }
    const std::shared_ptr<engine::widget::ScrollView>& scrollView() const { return scroll_; }

  private:
    void buildStack();
    std::shared_ptr<RowsContainer> addRows();
    void fillRows();
    void buildButtons();
    void lookUpPickup();
    void sendAccept();
    void onAccepted();
    void onRefused(const std::string& message);
    void leave();

    OrderController controller_;
    std::shared_ptr<OrderModel> order_;
    std::shared_ptr<ui::TopBar> bar_;
    std::shared_ptr<engine::widget::Button> back_;
    std::shared_ptr<ui::CMapView> map_;
    std::shared_ptr<engine::widget::ScrollView> scroll_;
    std::shared_ptr<ui::LinearLayout> stack_;
    engine::GroupRef spare_;  // holds the lasting parts while the stack is rebuilt
    std::shared_ptr<OrderHead> head_;
    std::vector<std::shared_ptr<RowsContainer>> rows_;
    std::shared_ptr<ServicesPanel> services_;
    std::shared_ptr<ui::LayoutGroup> buttons_;
    std::shared_ptr<engine::widget::Button> accept_, decline_, declined_;
    // Answers and alerts of an earlier show (another order) change nothing.
    AnswerGuard shown_;
    bool busy_ = false;
    bool confirming_ = false;
};

}  // namespace newOrder
