#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "server/Api.h"

namespace qserver {

// The row of an order's record, whose columns orderRecord and OrderListWriter read by position.
extern const char* const kOrderRowSql;

// Records under the keys the app reads.
nlohmann::json orderRecord(Db& db, const Context& ctx, int64_t orderId, int64_t viewerId);
nlohmann::json userRecord(Db& db, int64_t userId);
nlohmann::json addressRecord(Db& db, int64_t addressId);
nlohmann::json noteRecord(Db& db, int64_t noteId);
nlohmann::json transactionRecord(Db& db, int64_t transactionId);
nlohmann::json imageRecord(Db& db, const Context& ctx, int64_t imageId);
nlohmann::json tutorialRecord(Db& db, const Context& ctx, int64_t assignmentId);
nlohmann::json clientRecord(Db& db, int64_t customerId);
nlohmann::json serviceRecords(Db& db, int64_t siteId, bool includePrice);

// Where a stored image is served.
std::string imageUrl(const Context& ctx, int64_t imageId, const std::string& contentType);
// Photo addresses carry a signature so that ids cannot be guessed.
std::string imageSignature(const Context& ctx, int64_t imageId);
// The signature that ties a tutorial page to its assignment.
std::string assignmentSignature(const Context& ctx, int64_t assignmentId);

// The available and pending balance of a provider's wallet at a moment.
struct Balances {
    double available = 0;
    double pending = 0;
};
Balances walletBalances(Db& db, int64_t providerId, int64_t now);

int64_t nowSeconds();

}  // namespace qserver
