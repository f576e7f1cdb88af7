#pragma once

// The order screen: an accepted order, worked through its three tabs. It loads the order
// (unless it is re-entered with a model), checks that the signed-in provider may work it and
// shows the requested tab with the shared current model.
//
// Scene parameters: order_id (number or text; the title and the load), scene (where back, a
// load failure and a cancellation return to), tab (1-3, 1 when absent), model (an order record
// to show unchanged, without loading: how tabs re-enter the screen).
//
// data_obj: last_order_params is the parameter record of the latest show; order_container is a
// fresh empty record at every show, removed when the screen begins to hide.
//
// The screen's guard (shownGuard) is begun with the order id at every show and ended when the
// screen is hidden; the tabs send their changes through it, so an answer reaches only the order
// it was sent for.
//
// The last good answer of the order (kept per provider) shows at once while the fresh load
// runs; a load that fails for lack of network leaves it, with the band "Offline — as of 10:42".
// The band shows what waits in the outbox first; a change of this order sent later reloads it.

#include <array>
#include <memory>
#include <string>

#include "core/AnswerGuard.h"
#include "engine/composer/Scene.h"
#include "engine/loop/EventLoop.h"
#include "engine/widget/Button.h"
#include "engine/widget/ScrollView.h"
#include "modules/order/OrderController.h"
#include "modules/outbox/Outbox.h"
#include "modules/system/Routes.h"
#include "ui/common/OutboxBand.h"
#include "ui/common/OverlayHooks.h"
#include "ui/common/topbar.h"
#include "ui/order/OrderBar.h"
#include "ui/order/OrderTab.h"

class OrderView : public ui::AppScene {
  public:
    static inline const std::string kUnavailableTitle = "Unavailable Order";
    static inline const std::string kUnavailableMessage =
        "This order has been accepted by another provider.";
    static inline const std::string kUnavailableButton = "Return to Dashboard";

    explicit OrderView(order::OrderTabs tabs);

    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;
    void onOverlayShown() override;
    void onOverlayHidden() override;

    // The model setter the tabs are given.
    void setModel(const order::OrderRef& model) { model_ = model; }
    const order::OrderRef& model() const { return model_; }
    // The tab shown now (1-3), 0 while none is (loading, or the order is not this user's).
    int currentTab() const { return current_; }
    order::OrderTab* tab(int number) const;
    order::OrderBar* tabBar() const { return tabBar_.get(); }
    const std::shared_ptr<engine::widget::ScrollView>& scrollView() const { return scroll_; }
    const std::string& returnScene() const { return returnScene_; }
    OrderController& controller() { return controller_; }
    AnswerGuard& shownGuard() { return shown_; }
    // The back button: the return scene (the dashboard when there is none to go to), once
    // the tabs agree (unsent notes ask first).
    void goBack();

    // The tab a parameter record asks for: 1-3 as a number or numeric text, else 1.
    static int requestedTab(const engine::SceneParams& params);
    // The title: the site's word for an order, " #" and the order id as given.
    static std::string titleFor(const engine::SceneParams& params);

  private:
    void leave();
    // True when a tab asks the provider first (leave runs on "Leave"); also while it asks.
    bool tabsAskFirst(std::function<void()> leave);
    void armBackKey();
    void buildTabs();
    // The tab bar's action: shows tab `number` with the current model.
    void selectTab(int number);
    void hideTabs();
    void load(const nlohmann::json& orderId);
    void onLoaded(const nlohmann::json& record);
    void onLoadFailed(const std::string& message);
    void showUnavailable();
    void onOutbox(const outbox::Outbox::Notice& notice);
    void listenToOutbox(bool on);

    order::OrderTabs factories_;
    OrderController controller_;
    std::shared_ptr<ui::TopBar> bar_;
    std::shared_ptr<engine::widget::Button> back_;
    std::shared_ptr<order::OrderBar> tabBar_;
    std::shared_ptr<engine::widget::ScrollView> scroll_;
    std::shared_ptr<ui::OutboxBand> band_;
    std::uint64_t outboxListener_ = 0, outboxSession_ = 0;
    // The shown model is the last-known answer; the fresh load has not come yet.
    std::optional<double> cachedAt_;
    bool loadAgain_ = false;  // a change landed while a load was under way
    std::array<std::shared_ptr<order::OrderTab>, 3> tabs_;
    order::OrderRef model_;
    int current_ = 0;
    int requested_ = 1;
    std::string returnScene_;
    // Answers and alerts of an earlier show change nothing.
    AnswerGuard shown_;
    bool asking_ = false;  // a tab's question about unsent work is up
    bool loading_ = false;
};
