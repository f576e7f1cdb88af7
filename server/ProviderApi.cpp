// A provider's own workspace: wallet, training, time slots and recent clients.
#include <map>

#include <nlohmann/json.hpp>

#include "server/Api.h"
#include "server/Records.h"
#include "server/Rights.h"

namespace qserver {

using nlohmann::json;

namespace {

// The name comes from the caller, which is right only because both users of this function first
// check that providerId is the caller. Keep that check in front of any new use.
json walletRecord(Call& call, int64_t providerId) {
    std::vector<int64_t> ids;
    {
        Query q = call.db().query(
            "SELECT id FROM transactions WHERE provider_id = ? ORDER BY unixtime DESC, id DESC",
            providerId);
        while (q.next()) ids.push_back(q.i64(0));
    }
    json transactions = json::array();
    for (int64_t id : ids) transactions.push_back(transactionRecord(call.db(), id));
    // Balances depend on the time as well as on the rows, so they are computed anew for each
    // answer.
    Balances b = walletBalances(call.db(), providerId, nowSeconds());
    return {{"available_balance", b.available},
            {"pending_balance", b.pending},
            {"transactions", transactions},
            {"provider", {{"id", providerId}, {"name", call.caller().name()}}}};
}

json walletTransactions(Call& call) {
    int64_t providerId = call.id("provider_id");
    requireSelf(call, providerId, "see your own wallet");
    return walletRecord(call, providerId);
}

json walletCashout(Call& call) {
    int64_t providerId = call.id("provider_id");
    requireSelf(call, providerId, "cash out your own wallet");
    int64_t now = nowSeconds();
    // The same moment serves the balance and the new entry, so both agree on what had become
    // available.
    Balances b = walletBalances(call.db(), providerId, now);
    if (b.available <= 0) throw ApiFailure("There is no available balance to cash out.");
    // Cashing out takes the whole available balance. It is booked as a negative amount: 80
    // available gives an entry of -80, already complete and with no waiting time.
    call.db().run(
        "INSERT INTO transactions (provider_id, order_id, amount, description, unixtime, status, "
        "pending_till) VALUES (?, NULL, ?, 'Cash out to bank account', ?, 'Complete', 0)",
        providerId, -b.available, now);
    // Built after the insert, so the list and the balances include the cash-out. b still holds the
    // balance from before, which is the amount paid out.
    json result = walletRecord(call, providerId);
    result["amount"] = b.available;
    // Relies on walletRecord inserting nothing; an insert there would make this a different entry.
    result["transaction"] = transactionRecord(call.db(), call.db().lastInsertId());
    return result;
}

json trainingList(Call& call) {
    int64_t providerId = call.id("provider_id");
    requireSelf(call, providerId, "see your own tutorials");
    std::vector<int64_t> ids;
    {
        Query q =
            call.db().query("SELECT id FROM assignments WHERE user_id = ? ORDER BY id", providerId);
        while (q.next()) ids.push_back(q.i64(0));
    }
    json out = json::array();
    for (int64_t id : ids) out.push_back(tutorialRecord(call.db(), call.ctx, id));
    return out;
}

// Gives the same moments twice, both in ascending order: as plain numbers and as records with
// their ids.
json timesRecord(Call& call, int64_t userId) {
    json simple = json::array();
    json times = json::array();
    Query q = call.db().query(
        "SELECT id, moment FROM provider_times WHERE user_id = ? ORDER BY moment", userId);
    while (q.next()) {
        simple.push_back(q.i64(1));
        times.push_back({{"id", q.i64(0)}, {"time", q.i64(1)}});
    }
    return {{"simple_times", simple}, {"times", times}};
}

json timesList(Call& call) {
    int64_t userId = call.id("user_id");
    requireSelf(call, userId, "see your own availability");
    return timesRecord(call, userId);
}

std::vector<int64_t> momentList(Call& call, const std::string& field) {
    std::vector<int64_t> out;
    // A missing or empty field means no times, so a call may send only adds or only deletes. It
    // also comes before the optional below is read without a check.
    if (call.optText(field).value_or("").empty()) return out;
    json list = *call.optJson(field);
    if (!list.is_array()) throw ApiFailure("Field " + field + " must be a JSON list of times.");
    for (const json& v : list) {
        // -1 marks an entry that is neither a number nor text holding a whole number; the range
        // check then refuses it.
        double d = v.is_number() ? v.get<double>() : -1;
        if (v.is_string()) {
            std::optional<int64_t> n = parseWhole(v.get<std::string>());
            d = n ? static_cast<double>(*n) : -1;
        }
        // The range comes first: converting a double beyond 64 bits is undefined.
        if (!(d > 0 && d < static_cast<double>(kLatestTime)) ||
            d != static_cast<double>(static_cast<int64_t>(d))) {
            // 0, negative times, times from kLatestTime on and fractions end here: 1.5 is cut to
            // 1, which no longer equals it. One bad entry refuses the whole list.
            throw ApiFailure("Field " + field + " must hold whole times in seconds.");
        }
        out.push_back(static_cast<int64_t>(d));
    }
    return out;
}

json timesUpdate(Call& call) {
    int64_t userId = call.id("user_id");
    requireSelf(call, userId, "change your own availability");
    // Both lists are read in full before the first write, so a bad entry in either changes
    // nothing.
    std::vector<int64_t> adds = momentList(call, "add_times");
    std::vector<int64_t> deletes = momentList(call, "delete_times");
    // The app logs every toggle; a slot toggled on, off and on again arrives twice in the adds
    // and once in the deletes. The balance of a slot's toggles says where it ends up.
    std::map<int64_t, int> balance;
    // Two adds and one delete of a slot give 2 - 1 = 1, and it is inserted. One of each gives 0,
    // and the slot stays as it was.
    for (int64_t m : adds) ++balance[m];
    for (int64_t m : deletes) --balance[m];
    for (const auto& [moment, net] : balance) {
        if (net > 0) {
            // OR IGNORE lets a slot that is already stored be added again without an error.
            call.db().run("INSERT OR IGNORE INTO provider_times (user_id, moment) VALUES (?, ?)",
                          userId, moment);
        } else if (net < 0) {
            // Deleting a slot that is not stored does nothing, so a repeated call ends in the same
            // state.
            call.db().run("DELETE FROM provider_times WHERE user_id = ? AND moment = ?", userId,
                          moment);
        }
    }
    return timesRecord(call, userId);
}

json siteTimes(Call& call) {
    int64_t siteId = call.id("site_id");
    int64_t locationId = call.id("location_id");
    if (call.caller().siteId != siteId) {
        throw ApiFailure("You may only see the times of your own site.");
    }
    // Ties the location to the site checked above; without this a caller could name a location of
    // another site.
    if (!call.db().scalar("SELECT 1 FROM locations WHERE id = ? AND site_id = ?", locationId,
                          siteId)) {
        throw ApiFailure("Location #" + std::to_string(locationId) + " was not found.");
    }
    // Collects when somebody is available, not who. Two providers free at the same moment give one
    // entry. Moments up to an hour old still count: at 10000 the list starts from 6400.
    json simple = json::array();
    Query q = call.db().query(
        "SELECT DISTINCT t.moment FROM provider_times t JOIN users u ON u.id = t.user_id "
        "WHERE u.location_id = ? AND t.moment >= ? ORDER BY t.moment",
        locationId, nowSeconds() - 3600);
    while (q.next()) simple.push_back(q.i64(0));
    return {{"simple_times", simple}};
}

json recentClients(Call& call) {
    int64_t providerId = call.id("provider_id");
    requireSelf(call, providerId, "see your own clients");
    std::vector<int64_t> ids;
    {
        // Grouping gives each customer once, however many orders they had, and the date of the
        // newest order decides the place in the list. There is no limit on age or number.
        Query q = call.db().query(
            "SELECT customer_id FROM orders WHERE provider_id = ? GROUP BY customer_id "
            "ORDER BY max(created) DESC",
            providerId);
        while (q.next()) ids.push_back(q.i64(0));
    }
    json out = json::array();
    for (int64_t id : ids) out.push_back(clientRecord(call.db(), id));
    return out;
}

}  // namespace

// Only the cash-out and the change of availability write to the database, so only they carry
// Tx::Write.
void addProviderRoutes(Routes& routes) {
    routes["wallet/transactions"] = {.handler = walletTransactions};
    routes["wallet/cashout"] = {.handler = walletCashout, .tx = Tx::Write};
    routes["training/list"] = {.handler = trainingList};
    routes["users/times/list"] = {.handler = timesList};
    routes["users/times/update"] = {.handler = timesUpdate, .tx = Tx::Write};
    routes["times/list2"] = {.handler = siteTimes};
    routes["users/recentclients"] = {.handler = recentClients};
}

}  // namespace qserver
