/*
 * Builds the tab bar with two or three labels over three fixed columns; Ticket is added last, so
 * leaving it out does not renumber Status and Info.
 */
#include "ui/order/OrderBar.h"

#include "models/UserRules.h"

namespace order {

std::shared_ptr<OrderBar> OrderBar::create(std::array<Action, 3> actions) {
    std::vector<std::string> labels = {"Status", "Info"};
    if (getLanguageFlag("PAYMENTS")) labels.push_back("Ticket");
    auto bar = std::make_shared<OrderBar>(std::move(labels), std::move(actions));
    bar->build();
    return bar;
}

OrderBar::OrderBar(std::vector<std::string> labels, std::array<Action, 3> actions)
    : TabBar(std::move(labels), 3, std::vector<Action>(actions.begin(), actions.end())) {
    name = "OrderBar";
}

}  // namespace order
