#pragma once

// The order screen with its real ticket and progress tabs, against the development backend
// (one per test program, logging every request). Each test works orders no other test here
// changes.

#include "_support/OrderFixture.h"
#include "engine/native/Alerts.h"
#include "engine/net/Http.h"
#include "modules/system/Routes.h"
#include "ui/common/ChangerRequest.h"
#include "ui/order/OrderView.h"
#include "ui/order/progress/ProgressTab.h"
#include "ui/order/ticket/TicketRules.h"
#include "ui/order/ticket/TicketTab.h"
#include "ui/valueChanger/ChangerView.h"

namespace tabtest {

using nlohmann::json;
using ordertest::Form;
using ordertest::formOf;

class TabScreens : public ordertest::OrderScreens {
  protected:
    // Opens the order screen on a tab, as if from the dashboard.
    OrderView* open(int orderId, int tab) {
        go(kOrderScene, {{"order_id", orderId}, {"tab", tab}, {"scene", kDashboardScene}});
        return view();
    }
    OrderView* view() const { return dynamic_cast<OrderView*>(rt->composer().currentScene()); }
    ChangerView* changer() const {
        return dynamic_cast<ChangerView*>(rt->composer().currentScene());
    }
    ticket::TicketTab* ticketTab() const {
        OrderView* v = view();
        return v ? dynamic_cast<ticket::TicketTab*>(v->tab(order::kTicketTab)) : nullptr;
    }
    progress::ProgressTab* progressTab() const {
        OrderView* v = view();
        return v ? dynamic_cast<progress::ProgressTab*>(v->tab(order::kStatusTab)) : nullptr;
    }
    std::string shownPrice() const { return ticketTab()->priceFrame()->priceText()->text(); }
    // The ticket's price as the backend has it now: the order loaded afresh.
    std::string loadedPrice(int orderId) {
        open(orderId, order::kTicketTab);
        return shownPrice();
    }
    std::vector<std::string> rowNames(const ticket::ServicesList& list) const {
        std::vector<std::string> names;
        for (const auto& entry : list.data()) {
            if (const auto* item = std::get_if<ServiceModel>(&entry))
                names.push_back(item->name().value_or(""));
            else
                names.push_back(std::get<ServiceOriginModel>(entry).name().value_or(""));
        }
        return names;
    }
    // Replaces the faults of this test's own backend (started with --control).
    void setFaults(const std::string& list) {
        engine::net::Request r;
        r.method = "POST";
        r.url = backend().url() + "control/faults";
        r.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
        r.body = "faults=" + list;
        bool done = false;
        engine::net::request(r, [&](const engine::net::Event& e) {
            EXPECT_EQ(e.status, 200) << e.response;
            done = true;
        });
        rt->settle();
        ASSERT_TRUE(done);
    }
    // The forms sent to a path since `from`.
    std::vector<Form> forms(const std::string& path, std::size_t from) {
        std::vector<Form> found;
        for (const json& line : sentTo(path, from)) found.push_back(formOf(line));
        return found;
    }
};

}  // namespace tabtest
