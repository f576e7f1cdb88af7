/*
 * Makes order replies as JSON text for the benchmarks. orderRecord derives a whole record from its
 * index alone, with no random source or clock, so runs with the same count read identical text.
 * replyText puts records 0 to count - 1 into the envelope that the readers unpack. The field types
 * are mixed on purpose in places, with numbers, digit strings, nulls and nested JSON text, so that
 * decoding takes its various paths.
 */
#pragma once

// Order records as the server sends them, for the benchmarks of the order lists: every field
// the app reads, three items, a customer, addresses encoded as JSON text (once and twice).

#include <string>

#include <nlohmann/json.hpp>

namespace benchdata {

using nlohmann::json;

// The remainders in orderRecord (8 first names, 6 last names, 6 statuses) have to match the
// lengths of these arrays; shortening one without the other reads past its end.
inline const char* const kFirstNames[] = {"Ann", "Bo", "Cy", "Dee", "Eli", "Fay", "Gus", "Hal"};
inline const char* const kLastNames[] = {"Smith", "Jones", "Brown", "Lee", "Moore", "Clark"};
inline const char* const kStatuses[] = {"Waiting for pickup", "Pickup Complete", "In Progress",
                                        "Out for delivery",   "Finalized",       "Complete"};

inline json orderRecord(int i) {
    // Pickups are 3571 seconds apart, just under an hour: order 1000 falls about 41 days after
    // order 0, and order 10,000 about 413 days after.
    const double pickup = 1704067200.0 + i * 3571.0;  // spread over about a year
    // A list made up of pairs that start with a string becomes a JSON object. For i = 7 the street
    // is "8 Main St", address2 is empty and the zipcode is "62717"; the added part is 10 to 99, so
    // the code always has five digits.
    const json address = {{"id", i},
                          {"name", ""},
                          {"address", std::to_string(i % 900 + 1) + " Main St"},
                          {"address2", i % 3 ? "" : "Apt 4"},
                          {"city", "Springfield"},
                          {"state", "IL"},
                          {"zipcode", "627" + std::to_string(10 + i % 90)},
                          {"latitude", 39.78 + i * 1e-5},
                          {"longitude", -89.65},
                          {"is_default", false}};
    json items = json::array();
    // Item ids stay unique across orders because k is below 10: order 7 has 70, 71 and 72. The
    // third item has a null unit, and only the first allows partial units.
    for (int k = 0; k < 3; ++k) {
        items.push_back({{"id", i * 10 + k},
                         {"service_id", k + 1},
                         {"service_name", k == 0   ? "Wash & Fold"
                                          : k == 1 ? "Shirts"
                                                   : "Duvet"},
                         {"service_description", "Cleaned and folded"},
                         {"price", 12.5 + k},
                         {"unitprice", 1.25},
                         {"unit", k == 2 ? json() : json("lb")},
                         {"quantity", 10 + k},
                         {"provider_total", 6.25},
                         {"service_partial_unit", k == 0},
                         {"taxable", true}});
    }
    // Used for both status and order_status.name, so the two agree within a record.
    const char* status = kStatuses[i % 6];
    // pickup_time is a number but dropoff_time is a string of digits, two days later. For i = 7
    // they are 1704092197 and "1704264997". Both time windows last two hours.
    return {
        {"order_id", 100000 + i},
        {"name", "Order " + std::to_string(100000 + i)},
        {"status", status},
        {"order_status", {{"name", status}, {"allow_cancelation", i % 2 == 0}}},
        {"pickup_time", pickup},
        {"pickup_time_end", pickup + 7200},
        {"dropoff_time", std::to_string(static_cast<long long>(pickup + 172800))},
        {"dropoff_time_end", pickup + 180000},
        {"total", 48.75},
        {"provider_total", 24.1},
        {"pretax_total", 45},
        {"prediscount_total", 50},
        {"tax_total", 3.75},
        {"tax_rate", 0.0833},
        {"tip", 5},
        {"rush", i % 7 == 0},
        {"force_rush_status", 0},
        {"declined", false},
        {"decline_reasons", {"Too far", "Busy", "Other"}},
        {"special_request", i % 4 ? "Cold wash, no starch" : ""},
        {"review", {{"review_id", i}, {"driver_rating", 5}, {"comment", "Great"}}},
        {"provider", {{"id", 12}, {"first_name", "Gus"}}},
        {"location", {{"id", 40}, {"name", "North"}}},
        {"images", {{{"id", i}, {"uploaded", "1704067200"}, {"url", "https://img.example/x.jpg"}}}},
        {"orderitems", items},
        {"customer",
         {{"id", 5000 + i % 800},
          {"firstname", kFirstNames[i % 8]},
          {"lastname", kLastNames[i % 6]},
          {"email", std::string(kFirstNames[i % 8]) + std::to_string(i) + "@mail.example"},
          {"phone", "555-01" + std::to_string(i % 100)},
          {"commercial_account", i % 5 ? "Residential" : "Hotel Nine"},
          {"commercial_account_id", i % 5 ? 1 : 4},
          {"site_id", 3},
          {"commercial_account_warning_message", ""}}},
        // Arrives as JSON text, encoded twice.
        {"address", json(address.dump()).dump()},
        {"delivery_address", address.dump()},
        {"promo", {{"id", 1}, {"name", "SPRING"}, {"type", "Percentage"}, {"amount", 0.15}}}};
}

inline std::string replyText(int count) {
    // Starts as an explicit array, so a count of 0 gives an empty list and not null.
    json result = json::array();
    for (int i = 0; i < count; ++i) result.push_back(orderRecord(i));
    // The array is moved into the envelope, which avoids a deep copy of all the records before
    // they are written out.
    return json{{"status", "ok"}, {"result", std::move(result)}}.dump();
}

}  // namespace benchdata
