// What the clients list and the add-order screen decide without drawing: search, order of the
// clients, the add-order button, and which slots make an order.
#include <gtest/gtest.h>

#include "ui/clients/ClientRules.h"
#include "ui/clients/ClientsController.h"
#include "ui/clients/addOrder/SlotRules.h"

namespace {

using nlohmann::json;

// Status and frequency go in as plain numbers, so a test can also pass values other than 0 and 1.
// Every client built here has the same site name, which is why a search for the site finds all of
// them.
ClientModel client(int id, int status, int frequency, const std::string& first = "Ann",
                   const std::string& last = "Lee", const std::string& phone = "555-0101") {
    return ClientModel(json{{"Id", id},
                            {"FirstName", first},
                            {"LastName", last},
                            {"SiteName", "Brightwash Laundry"},
                            {"IsSuspended", status},
                            {"IsRecurring", frequency},
                            {"Phone", phone}});
}

// Keeps the order of the list, so comparing the result checks sorting as well as membership. A
// client without an id shows up as -1, which no test here expects.
std::vector<int> ids(const std::vector<ClientModel>& clients) {
    std::vector<int> out;
    for (const ClientModel& c : clients) out.push_back(static_cast<int>(c.id().value_or(-1)));
    return out;
}

// Phone punctuation is matched as typed: all three phones contain 555, yet "555." finds only
// client 3. The letter "o" finds only Robert Johnson, since neither the other names nor the shared
// site name contain one. An empty search keeps everybody in the given order, the suspended client
// 3 included.
TEST(ClientsSearch, MatchesNamesSiteAndPhoneWhateverTheCase) {
    const std::vector<ClientModel> all = {client(1, 0, 0, "Jane", "Smith", "(555) 010-1234"),
                                          client(2, 0, 0, "Robert", "Johnson", "+1 555 0102"),
                                          client(3, 1, 0, "Maria", "Garcia", "555.0103")};
    struct Case {
        const char* text;
        std::vector<int> expected;
    } cases[] = {
        {"", {1, 2, 3}},           {"SMITH", {1}},  {"smi", {1}},
        {"(555) 010", {1}},        {"+1 555", {2}}, {"555.", {3}},
        {"brightwash", {1, 2, 3}}, {"nobody", {}},  {"o", {2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ids(ui::clients::matchingClients(all, c.text)), c.expected) << c.text;
}

TEST(ClientsOrder, ActiveBeforeSuspendedThenById) {
    // The active ids 5, 7, 1 become 1, 5, 7 and the suspended 9, 2 follow as 2, 9. Clients 5 and 2
    // are recurring, which must not affect their place.
    std::vector<ClientModel> list = {client(9, 1, 0), client(5, 0, 1), client(2, 1, 1),
                                     client(7, 0, 0), client(1, 0, 0)};
    ClientsController::sortClients(list);
    EXPECT_EQ(ids(list), (std::vector<int>{1, 5, 7, 2, 9}));
}

TEST(ClientsAddOrder, SuspensionComesBeforeTheWeeklyQuestion) {
    using ui::clients::AddOrderStep;
    // A client who is both suspended and recurring (1/1) gets the suspended answer. A status of 2
    // or a frequency of 3 leads to no step at all, rather than being treated as the nearest known
    // value.
    struct Case {
        int status, frequency;
        AddOrderStep expected;
    } cases[] = {
        {0, 0, AddOrderStep::Open},      {1, 0, AddOrderStep::Suspended},
        {1, 1, AddOrderStep::Suspended}, {0, 1, AddOrderStep::Weekly},
        {2, 0, AddOrderStep::Nothing},   {0, 3, AddOrderStep::Nothing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::clients::addOrderStep(client(1, c.status, c.frequency)), c.expected)
            << c.status << "/" << c.frequency;
    // The full name opens the message, and the first name alone is used the second time.
    EXPECT_EQ(ui::clients::weeklyMessage(client(1, 0, 1, "Robert", "Johnson")),
              "Robert Johnson has weekly orders being auto-generated. You should only create a "
              "new order when Robert wants an extra pickup.");
}

TEST(AddOrderSlots, BothSlotsChosenAndTheDeliveryLater) {
    using addOrder::SlotCheck;
    // The check is given only the two slots and no current time, so a fixed moment will do. A past
    // slot is judged only against the other one: 72 hours back with a delivery 2 hours back is
    // still ready, while equal times are refused.
    const double now = 1800000000;  // any moment
    const double hour = 3600;
    struct Case {
        const char* name;
        std::optional<double> pickup, delivery;
        SlotCheck expected;
    } cases[] = {
        {"nothing chosen", std::nullopt, std::nullopt, SlotCheck::Incomplete},
        {"only a pick-up", now + hour, std::nullopt, SlotCheck::Incomplete},
        {"a day apart", now + hour, now + 25 * hour, SlotCheck::Ready},
        {"the same slot", now + hour, now + hour, SlotCheck::DeliveryNotAfterPickup},
        {"delivery first", now + 5 * hour, now + 2 * hour, SlotCheck::DeliveryNotAfterPickup},
        // A pick-up that already happened is logged afterwards.
        {"the pick-up slot under way", now - 0.5 * hour, now + 24 * hour, SlotCheck::Ready},
        {"three days back", now - 72 * hour, now + 24 * hour, SlotCheck::Ready},
        {"both in the past", now - 72 * hour, now - 2 * hour, SlotCheck::Ready},
        {"a past pick-up alone", now - 2 * hour, std::nullopt, SlotCheck::Incomplete},
        {"a past delivery before it", now - 2 * hour, now - 3 * hour,
         SlotCheck::DeliveryNotAfterPickup},
    };
    for (const Case& c : cases)
        EXPECT_EQ(addOrder::checkSlots(c.pickup, c.delivery), c.expected) << c.name;
    EXPECT_EQ(addOrder::slotWarning(SlotCheck::DeliveryNotAfterPickup),
              "Delivery date must be after the pick-up date. Please make this change before "
              "creating the order.");
    // A ready pair has nothing to warn about, so its text is empty.
    EXPECT_EQ(addOrder::slotWarning(SlotCheck::Ready), "");
}

}  // namespace
