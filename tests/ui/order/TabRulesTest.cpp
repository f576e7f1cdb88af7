// The ticket and progress tabs' rules: the rush line, amounts as the server sent them, what the
// value changer is asked, and which status step a tap makes.
#include <gtest/gtest.h>

#include "ui/order/progress/ProgressRules.h"
#include "ui/order/ticket/TicketRules.h"

using nlohmann::json;

namespace {

// Builds an order from the few fields a case cares about. A record without a status gets an open
// one, "In Progress", so that closed-order rules do not interfere; a status given by the caller is
// kept.
OrderModel order(json record) {
    if (!record.contains("order_status"))
        record["order_status"] = {{"name", "In Progress"}, {"allow_cancelation", false}};
    return OrderModel(std::move(record));
}

json status(const char* name) {
    return {{"name", name}, {"allow_cancelation", false}};
}

// The order of the conditions matters. A force value of 1 reads as on even when rush is false, and
// 2 reads as waived even when rush is true. The waive button appears just for an unforced rush on
// an order that is still open: "Finalized" with the same fields keeps the text "on" but loses the
// button. An unknown force value such as 3 gives an empty line.
TEST(TicketRules, RushLineByTheFirstConditionThatHolds) {
    struct Case {
        json rush, force;
        const char* status;
        const char* text;
        bool button;
    };
    const Case cases[] = {
        {true, 0, "In Progress", "Rush pricing will be applied to this order.", true},
        {1, 0, "Out for delivery", "Rush pricing will be applied to this order.", true},
        {true, 0, "Finalized", "Rush pricing: on", false},
        {true, 1, "In Progress", "Rush pricing: on\n(Rush pricing is being forced on this order.)",
         false},
        {false, 1, "New", "Rush pricing: on\n(Rush pricing is being forced on this order.)", false},
        {true, 2, "In Progress",
         "Rush pricing: off\n(You have waived rush pricing for this order.)", false},
        {false, 0, "In Progress", "Rush pricing: off", false},
        {nullptr, 0, "In Progress", "Rush pricing: off", false},
        {true, 3, "In Progress", "", false},
        {true, nullptr, "In Progress", "", false},
    };
    for (const Case& c : cases) {
        json r = {{"order_status", status(c.status)}};
        // Null leaves the field out. The two fields differ here: a missing rush reads as off,
        // while a missing force_rush_status gives no text at all.
        if (!c.rush.is_null()) r["rush"] = c.rush;
        if (!c.force.is_null()) r["force_rush_status"] = c.force;
        const ticket::RushLine line = ticket::rushLine(order(r));
        EXPECT_EQ(line.text, c.text) << r.dump();
        EXPECT_EQ(line.waiveButton, c.button) << r.dump();
    }
}

// Covers how amounts are written: thousands are grouped, cents always have two digits, and a
// missing price shows dashes. A tip that is zero, negative or absent gives no text, so the caller
// has no line to draw.
TEST(TicketRules, AmountsAreTheServersFiguresInWholeCents) {
    EXPECT_EQ(ticket::priceText(std::nullopt), "$--.--");
    EXPECT_EQ(ticket::priceText(19.99), "$19.99");
    EXPECT_EQ(ticket::priceText(1234.5), "$1,234.50");
    // As a double, 2.675 lies slightly below the half cent, so plain formatting would give 2.67.
    // The next value, 0.125, is exact and would become 0.12 under half-to-even rounding. Both must
    // round up.
    EXPECT_EQ(ticket::priceText(2.675), "$2.68");
    EXPECT_EQ(ticket::priceText(0.125), "$0.13");
    EXPECT_EQ(ticket::tipText(order({{"tip", 5}})), "Client Tip: $5.00");
    EXPECT_EQ(ticket::tipText(order({{"tip", 0.125}})), "Client Tip: $0.13");
    EXPECT_EQ(ticket::tipText(order({{"tip", 0}})), std::nullopt);
    EXPECT_EQ(ticket::tipText(order({{"tip", -1}})), std::nullopt);
    EXPECT_EQ(ticket::tipText(order(json::object())), std::nullopt);
    // An item's rate and pay come from its own figures, written half-up.
    ServiceModel item({{"service_name", "Stain"}, {"price", 2.675}, {"provider_total", 1.005}});
    // The rate comes from price and the pay from provider_total, each rounded by itself; 1.005 is
    // also stored just below the half cent and must still give $1.01.
    EXPECT_EQ(item.get_rate_description(), "$2.68");
    EXPECT_EQ(item.get_provider_pay_description(), "Your pay: $1.01");
}

// A status the rules do not know, here "Archived", counts as closed, so an unfamiliar name from
// the server does not leave the ticket open for changes. "In progress" with a small p is still
// recognised as open.
TEST(TicketRules, ClosedFromFinalizedOnAndForAnUnknownStatus) {
    for (const char* open : {"New", "Pickup Complete", "In progress", "Pending"})
        EXPECT_FALSE(ticket::isClosed(order({{"order_status", status(open)}}))) << open;
    for (const char* closed : {"Finalized", "Complete", "Cancelled", "Archived"})
        EXPECT_TRUE(ticket::isClosed(order({{"order_status", status(closed)}}))) << closed;
}

// Services are matched by the item's service_id and not by its own id (70 and 71). With 2 and 4 on
// the ticket, the catalogue 5, 4, 1, 2, 3 leaves 5, 1, 3: the catalogue's order is kept and
// nothing is sorted.
TEST(TicketRules, TheCatalogueOffersOnlyServicesNotOnTheTicket) {
    const OrderModel o =
        order({{"orderitems", {{{"id", 70}, {"service_id", 2}}, {{"id", 71}, {"service_id", 4}}}}});
    std::vector<ServiceOriginModel> catalogue;
    for (int id : {5, 4, 1, 2, 3}) catalogue.emplace_back(json{{"id", id}});
    std::vector<std::int64_t> offered;
    for (const auto& s : ticket::notOnTicket(catalogue, o)) offered.push_back(*s.id());
    EXPECT_EQ(offered, (std::vector<std::int64_t>{5, 1, 3}));
    catalogue = {ServiceOriginModel(json{{"id", 2}}), ServiceOriginModel(json{{"id", 4}})};
    EXPECT_TRUE(ticket::notOnTicket(catalogue, o).empty());
}

// Whether the service has a unit decides what is asked. With a unit the changer takes a quantity
// and shows the unit after the number; without one it takes a dollar amount. The same split
// decides which field a change sends.
TEST(TicketRules, TheChangerIsAskedForAQuantityOrAnAmount) {
    const ServiceOriginModel wash(json{{"id", 1},
                                       {"name", "Wash & Fold"},
                                       {"description", "Washed, dried and folded"},
                                       {"unit", "lb"},
                                       {"partial_unit", true}});
    ui::ChangerRequest r = ticket::addRequest(wash);
    EXPECT_EQ(r.name, "Add Service");
    EXPECT_EQ(r.title, "Wash & Fold");
    EXPECT_EQ(r.text, "Enter new quantity");
    EXPECT_EQ(r.confirm, "Wash & Fold Confirmation");
    EXPECT_EQ(r.value, 0);
    // partial_unit permits fractions of a unit, hence two decimals and a decimal keyboard; the
    // shirt below has it false and gets whole numbers.
    EXPECT_EQ(r.format, "%.2f");
    EXPECT_EQ(r.inputType, "decimal");
    EXPECT_EQ(r.prefix, "");
    // The leading space belongs to the postfix, so the number and its unit do not run together.
    EXPECT_EQ(r.postfix, " lb");
    EXPECT_EQ(r.align, "right");
    EXPECT_EQ(r.description, "Washed, dried and folded");

    const ServiceOriginModel shirt(
        json{{"id", 2}, {"name", "Shirt"}, {"unit", "shirt"}, {"partial_unit", false}});
    r = ticket::addRequest(shirt);
    EXPECT_EQ(r.format, "%d");
    EXPECT_EQ(r.inputType, "number");

    // Without a unit the changer asks for an amount, in dollars and cents.
    const ServiceOriginModel stain(json{{"id", 3}, {"name", "Stain"}, {"custom_pricing", true}});
    r = ticket::addRequest(stain);
    EXPECT_EQ(r.text, "Enter the amount");
    EXPECT_EQ(r.prefix, "$");
    EXPECT_EQ(r.postfix, "");
    EXPECT_EQ(r.align, "left");
    EXPECT_EQ(r.format, "%.2f");
    EXPECT_EQ(r.inputType, "decimal");

    const ServiceModel shirts(json{
        {"id", 9}, {"service_name", "Shirt"}, {"unit", "shirt"}, {"quantity", 4}, {"price", 14}});
    r = ticket::changeRequest(shirts);
    EXPECT_EQ(r.name, "Modify Service");
    // Starts from the current quantity, 4, and not from the price, 14, because the item has a
    // unit.
    EXPECT_EQ(r.value, 4);
    // Just the edited field is sent, so a change of quantity cannot overwrite the price, nor the
    // other way round.
    EXPECT_EQ(ticket::changeFields(shirts, 6), (json{{"quantity", 6}}));
    // This item carries no custom_pricing flag; the missing unit alone makes the changer start
    // from the price and ask for dollars.
    const ServiceModel custom(json{{"id", 10}, {"service_name", "Stain"}, {"price", 7.5}});
    r = ticket::changeRequest(custom);
    EXPECT_EQ(r.value, 7.5);
    EXPECT_EQ(r.prefix, "$");
    EXPECT_EQ(ticket::changeFields(custom, 19.99), (json{{"price", 19.99}}));
}

// Walks the status chain for orders and service requests. An order moves one status per tap until
// delivery, while a service request finalizes in a single step. Where the next step is delivery,
// an order without items gives MissingServices and an empty name. From "Finalized" on, and for the
// unknown "Archived", there is neither a step nor a label.
TEST(ProgressRules, TheStatusButtonOffersTheNextStep) {
    using K = progress::Step::Kind;
    struct Case {
        const char* status;
        bool items, serviceRequest;
        K kind;
        const char* name;
        const char* label;
    };
    const Case cases[] = {
        {"New", false, false, K::Update, "Pickup Complete", "Pick-up Complete"},
        {"Waiting for Pickup", true, false, K::Update, "Pickup Complete", "Pick-up Complete"},
        {"Pickup Complete", false, false, K::Update, "In Progress", "Order In Progress"},
        {"In progress", true, false, K::Update, "Out for delivery", "Out for Delivery"},
        {"Out for delivery", true, false, K::Finalize, "Finalized", "Order Delivered"},
        {"Pending", false, false, K::MissingServices, "", "Order Delivered"},
        {"Finalized", true, false, K::None, "", nullptr},
        {"Complete", true, false, K::None, "", nullptr},
        {"Cancelled", true, false, K::None, "", nullptr},
        {"Archived", true, false, K::None, "", nullptr},
        // One "Complete" step that finalizes; delivery still needs items.
        {"New", false, true, K::Finalize, "Finalized", "Complete"},
        {"In Progress", true, true, K::Finalize, "Finalized", "Complete"},
        {"Out for delivery", false, true, K::MissingServices, "", "Complete"},
        {"Finalized", true, true, K::None, "", nullptr},
    };
    for (const Case& c : cases) {
        json r = {{"order_status", status(c.status)}};
        if (c.items) r["orderitems"] = {{{"id", 1}, {"service_id", 1}}};
        const OrderModel o = order(r);
        const progress::Step step = progress::nextStep(o, c.serviceRequest);
        SCOPED_TRACE(std::string(c.status) + (c.serviceRequest ? " (service request)" : ""));
        EXPECT_EQ(step.kind, c.kind);
        EXPECT_EQ(step.name, c.name);
        // The label depends on the status number and the mode, not on the items, so the button
        // keeps its text even when the step turns out to be MissingServices.
        const auto label = progress::statusButtonLabel(o.get_status_num(), c.serviceRequest);
        EXPECT_EQ(label, c.label ? std::optional<std::string>(c.label) : std::nullopt);
    }
}

// The mode is matched exactly, including capitals. A picture exists for status 4 but not for 8 or
// for a missing status, so callers must cope with no picture. The two lists of reasons differ in
// length, 7 against 11, and the longer one ends with "Other".
TEST(ProgressRules, ModesPicturesAndReasons) {
    EXPECT_TRUE(progress::isServiceRequestMode("Service Request"));
    EXPECT_FALSE(progress::isServiceRequestMode("Order"));
    EXPECT_FALSE(progress::isServiceRequestMode("service request"));
    EXPECT_EQ(progress::statusPicture(4), "new-images/status/4.png");
    EXPECT_EQ(progress::statusPicture(std::nullopt), std::nullopt);
    EXPECT_EQ(progress::statusPicture(8), std::nullopt);
    EXPECT_EQ(progress::cancelReasons(false).size(), 7u);
    EXPECT_EQ(progress::cancelReasons(false).front(), "Pickup/delivery location changed");
    EXPECT_EQ(progress::cancelReasons(true).size(), 11u);
    EXPECT_EQ(progress::cancelReasons(true).back(), "Other");
}

}  // namespace
