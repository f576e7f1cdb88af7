#pragma once

#include <string>
#include <vector>

class SystemManager;

// The app's link routes: "vellomar://" followed by the route text opens its screen once
// somebody is signed in; before that the link is kept as data_obj's startup_link.
struct Route {
    std::string route;
    std::string scene;
};

const std::vector<Route>& routeTable();
inline const std::string kLinkScheme = "vellomar://";
inline const std::string kOrderPattern = "vellomar://orders/?";

// The sign-in check: true when somebody is signed in; otherwise the link is kept.
bool verifyCallback(const std::string& rawLink);

// Registers the six simple routes and the order pattern (start step 12).
void registerRoutes(SystemManager& manager);
