#pragma once

// The search over orders. A search text is prepared once per keystroke (OrderSearchQuery), and
// every order keeps what the search reads of it, prepared once when it is built
// (OrderSearchKey): its texts in lower case, its number and the local month and day of its
// pickup and delivery. An order matches when the query occurs in one of its texts, when the
// query read as a number is its number, or by the date rule:
//
//   "mar"      every order picked up or delivered in March
//   "mar 8"    the orders of March 8 (as pickup or delivery)
//   "15"       the orders of the 1st, 5th or 15th of any month (each occurs in "15")

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

struct OrderSearchQuery {
    explicit OrderSearchQuery(std::string_view lowerQuery);

    std::string text;
    std::optional<double> number;
    bool hasDigit = false;
    bool hasLetter = false;
    bool hasSeparator = false;       // holds the byte that separates cached texts
    std::array<bool, 12> monthIn{};  // "jan".."dec" occurs in the query
    std::array<bool, 32> dayIn{};    // the day number 1..31 occurs in the query
};

class OrderSearchKey {
  public:
    OrderSearchKey() = default;
    // texts: the order's name, status, special request and its customer's first name, last
    // name, commercial account and e-mail, absent ones left out. Times of 0 have no date.
    OrderSearchKey(std::initializer_list<const std::optional<std::string>*> texts,
                   std::optional<std::int64_t> id, double pickup, double dropoff);

    bool matches(const OrderSearchQuery& q) const;

  private:
    // Lower-cased texts, separated by '\0'.
    std::string text_;
    bool hasText_ = false;
    std::optional<std::int64_t> id_;
    // Local month (0-11) and day (1-31) of the pickup and delivery; -1 / 0 without one.
    signed char pickupMonth_ = -1, pickupDay_ = 0, dropoffMonth_ = -1, dropoffDay_ = 0;
};
