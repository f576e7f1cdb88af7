/*
 * Connects link patterns to scene changes. Each callback first passes through verifyCallback,
 * which either lets it go on or stores the raw link in data_obj; the order route checks its number
 * before that.
 */
#include "modules/system/Routes.h"

#include <algorithm>
#include <cctype>

#include "core/Globals.h"
#include "core/Navigation.h"
#include "modules/system/SystemManager.h"

const std::vector<Route>& routeTable() {
    static const std::vector<Route> routes = {
        {"orders", kMyOrdersScene},     {"new-orders", kNewOrdersScene}, {"clients", kClientsScene},
        {"dashboard", kDashboardScene}, {"profile", kProfileScene},      {"wallet", kWalletScene},
    };
    return routes;
}

bool verifyCallback(const std::string& rawLink) {
    if (globalUserModel) return true;
    // There is one slot, so a later link replaces an earlier one.
    data_obj["startup_link"] = rawLink;
    return false;
}

namespace {
// Eighteen digits at most, so the number fits a signed 64-bit integer. "1024" passes; "", "-5" and
// "12a" don't.
bool isWholeNumber(const std::string& s) {
    return !s.empty() && s.size() <= 18 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}
}  // namespace

void registerRoutes(SystemManager& manager) {
    for (const Route& r : routeTable()) {
        const std::string scene = r.scene;
        manager.setOnURLCallback(kLinkScheme + r.route, [scene](const LinkModel& link) {
            if (verifyCallback(link.raw)) gotoScene(scene);
        });
    }
    manager.setOnURLCallback(kOrderPattern, [](const LinkModel& link) {
        const auto pieces = link.getPathTable();
        // Links are outside input: only a whole order number opens the order screen.
        if (pieces.size() < 2 || !isWholeNumber(pieces[1])) return;
        // Checked after the number, so a malformed order link is never kept as the startup link.
        if (!verifyCallback(link.raw)) return;
        engine::SceneOptions options;
        options.params = {{"scene", kMyOrdersScene}, {"order_id", pieces[1]}};
        gotoScene(kOrderScene, options);
    });
}
