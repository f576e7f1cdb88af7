// Sign-in, the signed-in user and their saved addresses.
#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "server/Api.h"
#include "server/AsciiCase.h"
#include "server/Crypto.h"
#include "server/Records.h"
#include "server/Rights.h"

namespace qserver {

using nlohmann::json;

namespace {

// The part of a users row that sign-in needs. An empty userId means no row matched; the other
// fields then keep their defaults, so iterations still gives login a count to hash with.
struct Account {
    std::optional<int64_t> userId;
    std::string hash, salt;
    int iterations = crypto::kPasswordIterations;
    int64_t siteId = 0;
};

Account findAccount(Db& db, const std::string& email) {
    Account a;
    Query q = db.query(
        "SELECT id, password_hash, password_salt, password_iterations, site_id FROM users "
        "WHERE email = ?",
        email);
    if (q.next()) {
        a.userId = q.i64(0);
        a.hash = q.text(1);
        a.salt = q.text(2);
        a.iterations = static_cast<int>(q.i64(3));
        a.siteId = q.i64(4);
    }
    return a;
}

// Sign-ins kept per user; an older one's tokens go at the next sign-in, as do expired ones.
constexpr int kSignInsKept = 10;

json issueTokens(Db& db, int64_t userId, int64_t siteId, const std::string& source,
                 int64_t lifetime) {
    std::set<int64_t> sites{siteId};
    {
        Query q = db.query("SELECT site_id FROM user_sites WHERE user_id = ?", userId);
        while (q.next()) sites.insert(q.i64(0));
    }
    int64_t now = nowSeconds();
    json tokens = json::array();
    // Other sites come first: the app must pick the token of the user's own site, not the first.
    std::vector<int64_t> ordered(sites.begin(), sites.end());
    std::stable_partition(ordered.begin(), ordered.end(), [&](int64_t s) { return s != siteId; });
    // The tokens of one sign-in share its number (the first token's id), so signing out ends
    // them together.
    std::optional<int64_t> signIn;
    for (int64_t site : ordered) {
        std::string token = crypto::randomHex(32);
        db.run(
            "INSERT INTO tokens (user_id, site_id, token_hash, created, last_used, source, "
            "login_id) VALUES (?, ?, ?, ?, ?, ?, ?)",
            userId, site, crypto::sha256Hex(token), now, now, source, signIn);
        const int64_t id = db.lastInsertId();
        if (!signIn) {
            signIn = id;
            db.run("UPDATE tokens SET login_id = id WHERE id = ?", id);
        }
        tokens.push_back({{"id", id},
                          {"token", token},
                          {"last_used", now},
                          {"created", now},
                          {"expires", now + lifetime},
                          {"site_id", site},
                          {"user_id", userId},
                          {"source", source}});
    }
    db.run(
        "DELETE FROM tokens WHERE user_id = ? AND (created <= ? OR login_id NOT IN "
        "(SELECT DISTINCT login_id FROM tokens WHERE user_id = ? ORDER BY login_id DESC "
        "LIMIT ?))",
        userId, now - lifetime, userId, kSignInsKept);
    return {{"user", userRecord(db, userId)}, {"tokens", tokens}};
}

// The password is hashed outside any transaction: a flood of sign-ins must not hold up every
// other call. The throttle counts an attempt before its password is checked, so guesses sent
// together cannot all be checked.
json login(Call& call) {
    std::string email = call.nonEmpty("email");
    std::string password = call.text("password");
    std::string source = call.optText("source").value_or("");
    LoginThrottle& throttle = call.ctx.throttle;
    if (int wait = throttle.admit(email); wait > 0) {
        throw ApiFailure("Too many failed sign-ins for this account. Please try again in " +
                         std::to_string(wait) + (wait == 1 ? " second." : " seconds."));
    }
    Account account = call.reading([&] { return findAccount(call.db(), email); });
    // An unknown e-mail costs the same work as a wrong password.
    std::string computed = crypto::pbkdf2Hex(
        password, account.userId ? account.salt : "unknown-user", account.iterations);
    if (!account.userId || !crypto::equalConstantTime(computed, account.hash)) {
        throw ApiFailure("Invalid e-mail or password.");
    }
    json result = call.writing([&] {
        // The password may have changed while it was being checked.
        if (findAccount(call.db(), email).hash != account.hash) {
            throw ApiFailure("Invalid e-mail or password.");
        }
        return issueTokens(call.db(), *account.userId, account.siteId, source,
                           call.ctx.options.tokenLifetimeSeconds);
    });
    throttle.succeeded(email);
    return result;
}

// Ends the sign-in the token came from: its tokens for every site are refused from now on,
// as unknown ones are.
json logout(Call& call) {
    const User& me = call.caller();
    call.db().run("DELETE FROM tokens WHERE user_id = ? AND login_id = ?", me.id, me.tokenLoginId);
    return {{"signed_out", true}, {"revoked", call.db().changes()}};
}

json me(Call& call) {
    return userRecord(call.db(), call.caller().id);
}

json passwordRequest(Call& call) {
    std::string email = call.nonEmpty("email");
    auto at = email.find('@');
    if (at == std::string::npos || at == 0 || email.find('.', at) == std::string::npos) {
        throw ApiFailure("Please enter a valid e-mail address.");
    }
    // The same answer whether or not the address has an account.
    call.db().run("INSERT INTO password_resets (email, requested) VALUES (?, ?)", email,
                  nowSeconds());
    return {{"email", email},
            {"message", "If an account exists for this e-mail, a reset link is on its way."}};
}

int64_t ownAddress(Call& call, int64_t addressId) {
    Query q = call.db().query("SELECT user_id FROM addresses WHERE id = ?", addressId);
    if (!q.next()) throw ApiFailure("Address #" + std::to_string(addressId) + " was not found.");
    if (q.i64(0) != call.caller().id) throw ApiFailure("You may only change your own addresses.");
    return addressId;
}

// Exactly one default while the user has any address.
void keepOneDefault(Db& db, int64_t userId, std::optional<int64_t> preferred) {
    // One statement sets the chosen row to 1 and the user's other rows to 0: with addresses 3, 4
    // and 7 and preferred 4, the flags become 0, 1, 0. The preferred id must be one of this
    // user's, otherwise all of the flags would be cleared.
    if (preferred) {
        db.run("UPDATE addresses SET is_default = (id = ?) WHERE user_id = ?", *preferred, userId);
        return;
    }
    if (db.scalar("SELECT count(*) FROM addresses WHERE user_id = ? AND is_default = 1", userId)
            .value_or(0) == 1)
        return;
    // Reached with no default or with several. Rows already marked sort first, then the lowest id
    // wins: of defaults 4 and 7, 4 stays; with none marked, the oldest id is taken. A user without
    // addresses gives no id and nothing is written.
    std::optional<int64_t> first = db.scalar(
        "SELECT id FROM addresses WHERE user_id = ? ORDER BY is_default DESC, id LIMIT 1", userId);
    if (first)
        db.run("UPDATE addresses SET is_default = (id = ?) WHERE user_id = ?", *first, userId);
}

// Coordinates of a known place with the same street and zip code.
void locateAddress(Db& db, int64_t addressId) {
    std::string street, zip;
    {
        Query q = db.query("SELECT address, zipcode FROM addresses WHERE id = ?", addressId);
        if (!q.next()) return;
        // Lower-cased here to match lower(address) in the query below, so "12 MAIN ST" finds "12
        // Main St". The zip code must match exactly as stored.
        street = lowerAscii(q.text(0));
        zip = q.text(1);
    }
    Query p = db.query(
        "SELECT latitude, longitude FROM places WHERE lower(address) = ? "
        "AND zipcode = ? LIMIT 1",
        street, zip);
    // Without a match the row keeps the coordinates it has, so a caller that changed the street
    // must clear them first.
    if (p.next()) {
        double lat = p.f64(0), lng = p.f64(1);
        db.run("UPDATE addresses SET latitude = ?, longitude = ? WHERE id = ?", lat, lng,
               addressId);
    }
}

json addressList(Call& call) {
    int64_t userId = call.id("user_id");
    requireSelf(call, userId, "list your own addresses");
    std::vector<int64_t> ids;
    {
        Query q = call.db().query("SELECT id FROM addresses WHERE user_id = ? ORDER BY id", userId);
        while (q.next()) ids.push_back(q.i64(0));
    }
    json out = json::array();
    for (int64_t id : ids) out.push_back(addressRecord(call.db(), id));
    return out;
}

json addressNew(Call& call) {
    int64_t userId = call.id("user_id");
    requireSelf(call, userId, "add addresses to your own address book");
    std::string street = call.nonEmpty("address");
    std::string zip = call.nonEmpty("zipcode");
    bool makeDefault = call.flag("is_default");
    call.db().run(
        "INSERT INTO addresses (user_id, name, address, address2, city, state, zipcode) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        userId, call.optText("name").value_or(""), street, call.optText("address2").value_or(""),
        call.optText("city"), call.optText("state"), zip);
    int64_t id = call.db().lastInsertId();
    locateAddress(call.db(), id);
    keepOneDefault(call.db(), userId, makeDefault ? std::optional<int64_t>(id) : std::nullopt);
    return addressRecord(call.db(), id);
}

json addressUpdate(Call& call) {
    int64_t userId = call.id("user_id");
    requireSelf(call, userId, "change your own addresses");
    int64_t id = ownAddress(call, call.id("address_id"));
    // Each column is named in the SQL text; request keys only choose which statement runs.
    if (auto v = call.optText("name"))
        call.db().run("UPDATE addresses SET name = ? WHERE id = ?", *v, id);
    if (auto v = call.optText("address2"))
        call.db().run("UPDATE addresses SET address2 = ? WHERE id = ?", *v, id);
    if (auto v = call.optText("city"))
        call.db().run("UPDATE addresses SET city = ? WHERE id = ?", *v, id);
    if (auto v = call.optText("state"))
        call.db().run("UPDATE addresses SET state = ? WHERE id = ?", *v, id);
    if (call.has("address")) {
        call.db().run("UPDATE addresses SET address = ? WHERE id = ?", call.nonEmpty("address"),
                      id);
    }
    if (call.has("zipcode")) {
        call.db().run("UPDATE addresses SET zipcode = ? WHERE id = ?", call.nonEmpty("zipcode"),
                      id);
    }
    if (call.has("address") || call.has("zipcode")) {
        call.db().run("UPDATE addresses SET latitude = NULL, longitude = NULL WHERE id = ?", id);
        locateAddress(call.db(), id);
    }
    std::optional<bool> makeDefault = call.optFlag("is_default");
    if (makeDefault == true) {
        keepOneDefault(call.db(), userId, id);
    } else if (makeDefault == false &&
               call.db().scalar("SELECT is_default FROM addresses WHERE id = ?", id) == 1) {
        // The default role moves to another address when there is one.
        std::optional<int64_t> other = call.db().scalar(
            "SELECT id FROM addresses WHERE user_id = ? AND id <> ? ORDER BY id LIMIT 1", userId,
            id);
        if (other) keepOneDefault(call.db(), userId, other);
    }
    return addressRecord(call.db(), id);
}

json addressDelete(Call& call) {
    int64_t id = ownAddress(call, call.id("address_id"));
    call.db().run("DELETE FROM addresses WHERE id = ?", id);
    keepOneDefault(call.db(), call.caller().id, std::nullopt);
    return {{"address_id", id}, {"deleted", true}};
}

}  // namespace

void addUserRoutes(Routes& routes) {
    routes["users/login"] = {.handler = login, .access = Access::Anyone, .tx = Tx::Own};
    routes["users/password/request"] = {
        .handler = passwordRequest, .access = Access::Anyone, .tx = Tx::Write};
    routes["users/logout"] = {
        .handler = logout, .access = Access::SignedIn, .tx = Tx::Write, .anySite = true};
    // A customer signs in and reads their record (the app then refuses the role) and keeps an
    // address book; everything else is for providers.
    routes["users/me"] = {.handler = me, .access = Access::SignedIn};
    routes["users/address/list"] = {.handler = addressList, .access = Access::SignedIn};
    routes["users/address/new"] = {
        .handler = addressNew, .access = Access::SignedIn, .tx = Tx::Write};
    routes["users/address/update"] = {
        .handler = addressUpdate, .access = Access::SignedIn, .tx = Tx::Write};
    routes["users/address/delete"] = {
        .handler = addressDelete, .access = Access::SignedIn, .tx = Tx::Write};
}

}  // namespace qserver
