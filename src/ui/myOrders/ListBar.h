#pragma once

// The tab bar of my orders: "Open Orders" and "Order History" ("Open Requests" and "Request
// History" where the site's word for an order is "Service Request"), in two columns of the
// shared tab bar.

#include <array>
#include <memory>
#include <string>

#include "ui/common/TabBar.h"

namespace myOrders {

class ListBar : public ui::TabBar {
  public:
    // The actions of tab 1 (open) and tab 2 (history). Place the bar with setY.
    static std::shared_ptr<ListBar> create(std::array<Action, 2> actions);
    ListBar(std::vector<std::string> labels, std::array<Action, 2> actions);

    // The two labels for the signed-in user's site.
    static std::vector<std::string> labels();
};

// Where the site's word for an order is exactly "Service Request".
bool serviceRequestMode();

}  // namespace myOrders
