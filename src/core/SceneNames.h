#pragma once

// Every scene name of the app, in one place. Screens go to each other by these names
// (gotoScene(kLoginScene)) and never include each other's headers; the composition root
// (app/AppScenes.cpp) registers each screen under its name. A new screen adds its name here.

#include <string>

// Start and sign-in.
inline const std::string kStartupScene = "src.ui.startup.StartupView";
inline const std::string kWelcomeScene = "welcome";
inline const std::string kLoginScene = "src.ui.login.LoginView";
inline const std::string kResetPasswordScene = "resetPassword";

// The dashboard and the areas its tiles open.
inline const std::string kDashboardScene = "src.ui.dashboard.DashboardView";
inline const std::string kAllOrdersScene = "src.ui.allOrders.ordersView";
inline const std::string kNewOrdersScene = "src.ui.newOrders.ordersView";
inline const std::string kNewOrderScene = "src.ui.newOrder.OrderView";
inline const std::string kMyOrdersScene = "src.ui.myOrders.ordersView";
inline const std::string kOrderScene = "src.ui.order.OrderView";
inline const std::string kClientsScene = "src.ui.clients.ClientsView";
inline const std::string kAddOrderScene = "src.ui.clients.addOrder.AddOrderView";
inline const std::string kAvailabilityScene = "src.ui.availability.AvailabilityView";
inline const std::string kWalletScene = "src.ui.wallet.WalletView";
inline const std::string kProfileScene = "src.ui.profile.ProfileView";

// Training, help and pages.
inline const std::string kGuideScene = "src.ui.guide.GuideView";
inline const std::string kTutorialScene = "src.ui.guide.TutorialView";
inline const std::string kSuppliesScene = "supplies";
inline const std::string kSupportScene = "support";
inline const std::string kWebViewScene = "webview";

// The value changer: a full screen for one number (ui/common/ChangerRequest.h opens it).
inline const std::string kChangerScene = "src.ui.valueChanger.ChangerView";

// Overlays: the toolkit's one popup host, and the address entry of the address book.
inline const std::string kInputPopupScene = "src.ui.common.InputPopup";
inline const std::string kAddressInputScene = "src.ui.addressInput.InputPopup";
