/*
 * Fills the composer's table of scenes by pairing names with factory lambdas that build the
 * matching views. The lambdas capture nothing, so a view gets whatever it needs at the moment its
 * factory is called and not at registration. The popups and the gallery register themselves
 * through their own functions, while the order screens go through registerOrderScreen because
 * OrderView has to be given its tabs.
 */
#include "ui/AppScenes.h"

#include "core/Navigation.h"
#include "engine/composer/Composer.h"
#include "ui/addressInput/InputPopup.h"
#include "ui/availability/AvailabilityView.h"
#include "ui/common/InputPopup.h"
#include "ui/common/ToolkitGallery.h"
#include "ui/common/WebViewScene.h"
#include "ui/dashboard/DashboardView.h"
#include "ui/guide/GuideView.h"
#include "ui/guide/TutorialView.h"
#include "ui/login/LoginView.h"
#include "ui/newOrders/ordersView.h"
#include "ui/order/OrderView.h"
#include "ui/order/PlaceholderTab.h"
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

// The order screen's tabs. Each tab's area replaces its placeholder here with its own class.
order::OrderTabs orderTabs() {
    // Designated initializers have to follow the order in which OrderTabs declares its members, or
    // this no longer compiles. The two lambdas put off building their tab until they are called
    // with a controller, whereas placeholderTab runs right here and its result is stored.
    return {
        .progress = [](OrderController& c) { return progress::ProgressTab::create(c); },
        .info = order::placeholderTab("Info"),
        .ticket = [](OrderController& c) { return ticket::TicketTab::create(c); },
    };
}

void registerOrderScreen(engine::Composer& composer) {
    // orderTabs() is called inside the factory, so each OrderView gets its own set of tab
    // functions.
    composer.registerScene(OrderView::kSceneName,
                           [] { return std::make_unique<OrderView>(orderTabs()); });
    // The namespace matters, since allOrders declares an ordersView as well.
    composer.registerScene(newOrders::ordersView::kSceneName,
                           [] { return std::make_unique<newOrders::ordersView>(); });
}

}  // namespace

// Run this before going to one of these scenes, as the composer learns a name only from its
// registerScene call.
void registerAppScenes(engine::Composer& composer) {
    // The one popup host, and the toolkit's gallery for developers (--gallery toolkit).
    ui::registerInputPopup(composer);
    ui::registerToolkitGallery(composer);
    addressInput::registerAddressInput(composer);
    registerOrderScreen(composer);
    // Names such as kDashboardScene are free constants, so other screens can go there without
    // including the view's header; the scenes further down carry their name in the class.
    composer.registerScene(kStartupScene, [] { return std::make_unique<StartupView>(); });
    composer.registerScene(kWelcomeScene, [] { return std::make_unique<WelcomeView>(); });
    composer.registerScene(kLoginScene, [] { return std::make_unique<LoginView>(); });
    composer.registerScene(kResetPasswordScene,
                           [] { return std::make_unique<ResetPasswordView>(); });
    composer.registerScene(kDashboardScene, [] { return std::make_unique<DashboardView>(); });
    composer.registerScene(GuideView::kSceneName, [] { return std::make_unique<GuideView>(); });
    composer.registerScene(TutorialView::kSceneName,
                           [] { return std::make_unique<TutorialView>(); });
    composer.registerScene(WebViewScene::kSceneName,
                           [] { return std::make_unique<WebViewScene>(); });
    composer.registerScene(SuppliesView::kSceneName,
                           [] { return std::make_unique<SuppliesView>(); });
    composer.registerScene(SupportView::kSceneName, [] { return std::make_unique<SupportView>(); });
    composer.registerScene(ChangerView::kSceneName, [] { return std::make_unique<ChangerView>(); });
    composer.registerScene(AvailabilityView::kSceneName,
                           [] { return std::make_unique<AvailabilityView>(); });
    composer.registerScene(WalletView::kSceneName, [] { return std::make_unique<WalletView>(); });
    composer.registerScene(ProfileView::kSceneName, [] { return std::make_unique<ProfileView>(); });
}
