#pragma once

// Lists of orders written as JSON text straight from the rows: the same text as dumping
// orderRecord of each order (same keys, values and order), without building a value per
// field first: 10,000 orders (13 MB) reach a plain client in 86 ms instead of 587, and the
// server never holds the values of a whole list (after a list of 50,000: 77 MB instead of 502).

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "server/Api.h"
#include "server/JsonWriter.h"

namespace qserver {

class OrderListWriter {
  public:
    // The records as viewerId reads them (whether they declined each order).
    OrderListWriter(Db& db, const Context& ctx, int64_t viewerId);

    // The order's record, or null for an unknown id (as orderRecord gives it).
    void write(JsonWriter& w, int64_t orderId);
    // The orders' records as one array, in the order given.
    void writeAll(JsonWriter& w, const std::vector<int64_t>& orderIds);

  private:
    // What many orders share (a customer, a provider), written at its first use in the list.
    using SharedTexts = std::unordered_map<int64_t, std::string>;
    const std::string& shared(SharedTexts& texts, int64_t id,
                              void (OrderListWriter::*writeOne)(JsonWriter&, int64_t));
    void writeCustomer(JsonWriter& w, int64_t customerId);
    void writeItems(JsonWriter& w, int64_t orderId);
    void writeImages(JsonWriter& w, int64_t orderId);
    void writeProvider(JsonWriter& w, int64_t providerId);
    void writePromo(JsonWriter& w, int64_t promoId);
    void writeReview(JsonWriter& w, int64_t orderId);
    // A site's decline reasons as JSON text, parsed and written once per list.
    const std::string& declineReasons(std::string_view stored);

    Db& db_;
    const Context& ctx_;
    int64_t viewerId_;
    std::map<std::string, std::string, std::less<>> declineReasons_;
    SharedTexts customers_;
    SharedTexts providers_;
    std::unordered_set<int64_t> declined_;  // by the viewer
};

}  // namespace qserver
