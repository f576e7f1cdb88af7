#include "app/AppScenes.h"

#include "core/SceneNames.h"
#include "engine/composer/Composer.h"
#include "ui/addressInput/InputPopup.h"
#include "ui/allOrders/ordersView.h"
#include "ui/availability/AvailabilityView.h"
#include "ui/clients/ClientsView.h"
#include "ui/clients/addOrder/AddOrderView.h"
#include "ui/common/InputPopup.h"
#include "ui/common/WebViewScene.h"
#include "ui/dashboard/DashboardView.h"
#include "ui/guide/GuideView.h"
#include "ui/guide/TutorialView.h"
#include "ui/login/LoginView.h"
#include "ui/myOrders/ordersView.h"
#include "ui/newOrder/OrderView.h"
#include "ui/newOrders/ordersView.h"
#include "ui/order/OrderView.h"
#include "ui/order/info/InfoTab.h"
#include "ui/order/progress/ProgressTab.h"
#include "ui/order/ticket/TicketTab.h"
#include "ui/profile/ProfileView.h"
#include "ui/resetPassword/ResetPasswordView.h"
#include "ui/startup/StartupView.h"
#include "ui/supplies/SuppliesView.h"
#include "ui/support/SupportView.h"
#include "ui/valueChanger/ChangerView.h"
#include "ui/wallet/WalletView.h"
#include "ui/welcome/WelcomeView.h"

namespace {

// The order screen's tabs, each a class of its own folder.
order::OrderTabs orderTabs() {
    return {
        .progress = [](OrderController& c,
                       AnswerGuard& screen) { return progress::ProgressTab::create(c, screen); },
        .info = [](OrderController& c,
                   AnswerGuard& screen) { return ui::info::InfoTab::create(c, screen); },
        .ticket = [](OrderController& c,
                     AnswerGuard& screen) { return ticket::TicketTab::create(c, screen); },
    };
}

void registerOrderScreen(engine::Composer& composer) {
    // orderTabs() is called inside the lambda, so each order screen gets a set of makers of its
    // own when it is built.
    composer.registerScene(kOrderScene, [] { return std::make_unique<OrderView>(orderTabs()); });
    composer.registerScene(kNewOrdersScene,
                           [] { return std::make_unique<newOrders::ordersView>(); });
    // newOrder::OrderView is not the global OrderView registered above, so the qualifier has to
    // stay.
    composer.registerScene(kNewOrderScene, [] { return std::make_unique<newOrder::OrderView>(); });
}

}  // namespace

void registerAppScenes(engine::Composer& composer) {
    // The one popup host and the address entry overlay.
    ui::registerInputPopup(composer);
    addressInput::registerAddressInput(composer);
    registerOrderScreen(composer);
    composer.registerScene(kStartupScene, [] { return std::make_unique<StartupView>(); });
    composer.registerScene(kWelcomeScene, [] { return std::make_unique<WelcomeView>(); });
    composer.registerScene(kLoginScene, [] { return std::make_unique<LoginView>(); });
    composer.registerScene(kResetPasswordScene,
                           [] { return std::make_unique<ResetPasswordView>(); });
    composer.registerScene(kDashboardScene, [] { return std::make_unique<DashboardView>(); });
    composer.registerScene(kGuideScene, [] { return std::make_unique<GuideView>(); });
    composer.registerScene(kTutorialScene, [] { return std::make_unique<TutorialView>(); });
    composer.registerScene(kWebViewScene, [] { return std::make_unique<WebViewScene>(); });
    composer.registerScene(kSuppliesScene, [] { return std::make_unique<SuppliesView>(); });
    composer.registerScene(kSupportScene, [] { return std::make_unique<SupportView>(); });
    composer.registerScene(kChangerScene, [] { return std::make_unique<ChangerView>(); });
    composer.registerScene(kAvailabilityScene, [] { return std::make_unique<AvailabilityView>(); });
    composer.registerScene(kWalletScene, [] { return std::make_unique<WalletView>(); });
    composer.registerScene(kProfileScene, [] { return std::make_unique<ProfileView>(); });
    // Three list screens have a class called ordersView, told apart only by namespace: newOrders,
    // myOrders and allOrders. Keep the namespace in step with the scene constant, since a mix-up
    // still compiles and opens the wrong list.
    composer.registerScene(kMyOrdersScene, [] { return std::make_unique<myOrders::ordersView>(); });
    composer.registerScene(kAllOrdersScene,
                           [] { return std::make_unique<allOrders::ordersView>(); });
    composer.registerScene(kClientsScene, [] { return std::make_unique<ClientsView>(); });
    composer.registerScene(kAddOrderScene, [] { return std::make_unique<AddOrderView>(); });
}
