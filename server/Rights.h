#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "server/Api.h"

namespace qserver {

// The facts of an order that decide who may see or change it.
struct OrderRow {
    int64_t id = 0;
    int64_t siteId = 0;
    int64_t locationId = 0;
    int64_t customerId = 0;
    int64_t providerId = 0;
    std::optional<int64_t> createdBy;
    std::string status;
    int statusNum = 0;
};

// Fails with "... was not found." for an unknown id.
OrderRow loadOrderRow(Db& db, int64_t orderId);

// A provider works their own orders and the unassigned ones of their location (or that they
// created for a client); an admin may also read every order of their site and work every one
// that a provider has accepted.
bool canWork(const User& user, const OrderRow& order);
bool canRead(const User& user, const OrderRow& order);

OrderRow orderForReading(Call& call, int64_t orderId);
OrderRow orderForWork(Call& call, int64_t orderId);
// The order must be held by the caller (not merely visible), or be an accepted order of the
// admin's own site.
OrderRow orderHeldByCaller(Call& call, int64_t orderId);
// An open order (status below 5) that the caller holds.
OrderRow openOrderHeldByCaller(Call& call, int64_t orderId);

// The id field names the caller themself.
void requireSelf(const Call& call, int64_t userId, const std::string& what);
// The caller is a provider (role "Guru").
void requireProvider(const Call& call);
// A token of another site than the user's own acts at that site only; the own site's token
// is not held to one site.
void requireTokenSite(const Call& call, int64_t siteId);

// isUIAllowed of the app, evaluated for the server's own checks.
bool viewAllowed(const User& user, const std::string& tag);

}  // namespace qserver
