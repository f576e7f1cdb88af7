/*
 * Creates the two-tab bar and picks its wording from the site's language text.
 */
#include "ui/myOrders/ListBar.h"

#include "models/UserRules.h"

namespace myOrders {

bool serviceRequestMode() {
    return getLanguageText("ORDER") == "Service Request";
}

// Order matches the actions given to create(): open first, history second. The wording is read
// once, when a bar is created, so an existing bar keeps its labels.
std::vector<std::string> ListBar::labels() {
    if (serviceRequestMode()) return {"Open Requests", "Request History"};
    return {"Open Orders", "Order History"};
}

std::shared_ptr<ListBar> ListBar::create(std::array<Action, 2> actions) {
    auto bar = std::make_shared<ListBar>(labels(), std::move(actions));
    bar->build();
    return bar;
}

ListBar::ListBar(std::vector<std::string> labels, std::array<Action, 2> actions)
    : TabBar(std::move(labels), 2, std::vector<Action>(actions.begin(), actions.end())) {
    name = "ListBar";
}

}  // namespace myOrders
