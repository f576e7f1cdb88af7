// The new orders list's order and merge rule, and the row's duration line.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "core/DateText.h"
#include "models/OrderModel.h"
#include "ui/newOrders/WorkingList.h"
#include "ui/newOrders/orderItem.h"

namespace {

using nlohmann::json;

// Checks how new orders are merged into the list and how a row words its times. Listed is a small
// record that goes through insertByPickup one at a time or through insertAllByPickup as a whole
// answer, and shown turns the result into short texts to compare. The one-by-one way is checked
// against written cases first, and then serves as the measure for the other on random input. The
// row tests build an OrderModel from JSON and compare its duration and window texts.
struct Listed {
    // Empty for an order without a number, which is never taken for a copy of another.
    std::optional<std::int64_t> number;
    double pickup = 0;
    int copy = 0;  // tells copies of one order apart
    // Named like the model's own accessors, so the insert functions can read a Listed as they
    // would an order.
    std::optional<std::int64_t> id() const { return number; }
    double pickup_time() const { return pickup; }
};

// "#id@pickup" per listed order, front first; copies marked with a quote.
std::vector<std::string> shown(const std::vector<Listed>& list) {
    // Number 2 at pickup 1100 with copy 1 reads "2@1100'"; copy 50 of number 3 at 400 reads
    // "3@400'50". A missing number is written as a dash.
    std::vector<std::string> out;
    for (const Listed& l : list)
        out.push_back((l.number ? std::to_string(*l.number) : "-") + "@" +
                      std::to_string(static_cast<int>(l.pickup)) + (l.copy ? "'" : "") +
                      (l.copy > 1 ? std::to_string(l.copy) : ""));
    return out;
}

TEST(NewOrdersOrder, EarliestPickupFirstAndOneCopyOfEachOrder) {
    struct Case {
        const char* name;
        std::vector<Listed> inserted;  // in the order the server sent them
        std::vector<std::string> expected;
    } cases[] = {
        {"sorted by pickup", {{1, 900}, {2, 1100}, {3, 1000}}, {"1@900", "3@1000", "2@1100"}},
        {"equal pickups: the later arrival first",
         {{1, 900}, {2, 900}, {3, 900}},
         {"3@900", "2@900", "1@900"}},
        {"a copy that meets the first in its place replaces it",
         {{1, 900}, {2, 1100}, {2, 1100, 1}},
         {"1@900", "2@1100'"}},
        {"a copy with an earlier pickup: one copy, where it now belongs",
         {{1, 900}, {2, 1100}, {2, 800, 1}},
         {"2@800'", "1@900"}},
        {"a copy with a later pickup: one copy, where it now belongs",
         {{2, 800}, {1, 900}, {2, 1100, 1}},
         {"1@900", "2@1100'"}},
        {"orders without a number are never merged",
         {{std::nullopt, 900}, {std::nullopt, 900}},
         {"-@900", "-@900"}},
        {"no pickup time counts as 0", {{1, 900}, {2, 0}}, {"2@0", "1@900"}},
    };
    for (const Case& c : cases) {
        std::vector<Listed> list;
        // Insertion is one at a time because arrival order matters. With 1@900 and 2@1100 listed,
        // the copy 2@800 goes to the front and the old 2@1100 must leave, though it stands further
        // down.
        for (const Listed& l : c.inserted) newOrders::insertByPickup(list, l);
        EXPECT_EQ(shown(list), c.expected) << c.name;
    }
}

TEST(NewOrdersOrder, AWholeAnswerAtOnceEndsAsInsertingItOrderByOrder) {
    // Answers with repeated numbers, missing numbers and many equal pickup times, into lists
    // that already hold some of them.
    std::mt19937 random(20261223);
    // The fixed seed above makes every run draw the same rounds, so a failure named by its round
    // can be repeated.
    for (int round = 0; round < 300; ++round) {
        // Each entry marked with where it came from, so equal-looking ones are told apart.
        auto draw = [&random](int count, int from) {
            // Marks start at the given number: 2 to 8 at most for the first list and 50 to 63 for
            // the answer, so no two entries share one. Starting at 2 keeps clear of 0 and 1, which
            // shown prints without a number.
            std::vector<Listed> out;
            for (int i = 0; i < count; ++i) {
                // Gives 0 to 11, with 0 meaning no number. So few numbers, and only five pickup
                // times from 0 to 400, make copies and ties frequent.
                const int number = static_cast<int>(random() % 12);
                out.push_back({number == 0 ? std::optional<std::int64_t>() : number,
                               static_cast<double>(random() % 5) * 100, from + i});
            }
            return out;
        };
        // Both lists get the same start, so a difference at the end can only come from how the
        // answer was added.
        std::vector<Listed> one, all;
        for (const Listed& l : draw(static_cast<int>(random() % 8), 2)) {
            newOrders::insertByPickup(one, l);
            newOrders::insertByPickup(all, l);
        }
        const std::vector<Listed> answer = draw(static_cast<int>(random() % 15), 50);
        for (const Listed& l : answer) newOrders::insertByPickup(one, l);
        newOrders::insertAllByPickup(all, answer);
        // The texts include the copy marks, so this also compares which copy survived and how
        // equal pickups are ordered.
        ASSERT_EQ(shown(all), shown(one)) << "round " << round;
    }
}

TEST(NewOrderRow, DurationLineRoundsHalvesUpAndMarksOnlyTheTextOne) {
    const double nine = 1700002800;  // any whole hour
    struct Case {
        // Halves go up, not away from zero: 2.5 hours becomes 3, but -2.5 becomes -2. 2 hours 20
        // minutes is about 2.33 and becomes 2.
        double dropoffAfter;  // seconds after the pickup
        // Only the text "1" brings the bonus words; the number 1 and true do not. Without them the
        // line keeps its space at the end.
        json rush;
        std::string expected;
    } cases[] = {
        {2.5 * 3600, json(), "3 hours "},
        {2 * 3600 + 20 * 60, json(), "2 hours "},
        {48 * 3600, "1", "48 hours (Rush Bonus)"},
        {48 * 3600, 1, "48 hours "},
        {48 * 3600, "0", "48 hours "},
        {48 * 3600, true, "48 hours "},
        {-2.5 * 3600, json(), "-2 hours "},
    };
    for (const Case& c : cases) {
        // The pickup goes in as a number and the delivery as text, so the line has to cope with
        // both forms.
        json record = {
            {"order_id", 1},
            {"pickup_time", nine},
            {"dropoff_time", std::to_string(static_cast<long long>(nine + c.dropoffAfter))}};
        // A null rush means the field is left out of the record, not sent as null.
        if (!c.rush.is_null()) record["rush"] = c.rush;
        EXPECT_EQ(newOrders::orderItem::durationLine(OrderModel(record)), c.expected) << c.rush;
    }
}

TEST(NewOrderRow, WithoutADeliveryTimeTheSingleWindowIsThePickupWindow) {
    const json times = {
        {"order_id", 1}, {"pickup_time", 1700002800}, {"pickup_time_end", 1700006400}};
    // The delivery window starts 172800 seconds, or 48 hours, after the pickup window, so the two
    // are clearly apart.
    json withDelivery = times;
    withDelivery["dropoff_time"] = 1700175600;
    withDelivery["dropoff_time_end"] = 1700179200;
    // The expected texts come from toDate itself, so these checks are about which pair of times is
    // chosen and not about how it is written.
    EXPECT_EQ(newOrders::orderItem::singleWindow(OrderModel(withDelivery)),
              toDate(1700175600, 1700179200));
    EXPECT_EQ(newOrders::orderItem::singleWindow(OrderModel(times)),
              toDate(1700002800, 1700006400));
}

}  // namespace
