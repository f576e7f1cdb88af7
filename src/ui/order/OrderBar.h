#pragma once

// The order screen's tab bar: "Status", "Info" and "Ticket" in three equal columns of the
// shared tab bar. Without the site's PAYMENTS flag "Ticket" is not drawn (its column stays
// empty and does not react, though setTab(3) still shows the ticket).

#include <array>
#include <functional>
#include <memory>

#include "ui/common/TabBar.h"

namespace order {

class OrderBar : public ui::TabBar {
  public:
    // The actions of tabs 1, 2 and 3. Place the bar with setY (its top edge).
    static std::shared_ptr<OrderBar> create(std::array<Action, 3> actions);
    OrderBar(std::vector<std::string> labels, std::array<Action, 3> actions);

    bool hasTicketLabel() const { return labelCount() == 3; }
};

}  // namespace order
