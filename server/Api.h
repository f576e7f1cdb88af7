#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "server/Db.h"
#include "server/LoginThrottle.h"
#include "server/Options.h"

namespace qserver {

// A refusal of the caller's request; its text becomes the failure envelope's message and the
// transaction of the call is rolled back.
class ApiFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using Fields = std::map<std::string, std::string>;

// The longest text a field may hold, in characters (UTF-8 code points). Free-text fields have
// their own limits; every other field takes the default one.
size_t textLimit(const std::string& field);
// The latest time a call accepts (2100-01-01) and the highest page of a paged list.
inline constexpr int64_t kLatestTime = 4102444800;
inline constexpr int64_t kMaxPage = 100000;

struct User {
    int64_t id = 0;
    std::string role;
    int64_t siteId = 0;
    std::optional<int64_t> locationId;
    bool isAdmin = false;
    std::string firstName, lastName;
    nlohmann::json appViews = nlohmann::json::object();

    bool isProvider() const { return role == "Guru"; }
    std::string name() const { return firstName + " " + lastName; }
};

// What every call shares: the database and the one lock around it, the address the server is
// reached at, its page-signing key and the sign-in throttle.
struct Context {
    Db& db;
    std::mutex& dbLock;
    const Options& options;
    std::string baseUrl;  // ends with "/"
    std::string secret;
    LoginThrottle& throttle;
};

// One v1 call: its fields, its caller and helpers that read fields strictly.
class Call {
  public:
    Call(Context& ctx, const Fields& form, const Fields& query, std::optional<User> caller,
         std::string body, std::string contentType)
        : ctx(ctx),
          db(ctx.db),
          form_(form),
          query_(query),
          caller_(std::move(caller)),
          body_(std::move(body)),
          contentType_(std::move(contentType)) {}

    Context& ctx;
    Db& db;

    const User& caller() const;
    bool has(const std::string& name) const;
    // A field that must be present (it may be empty). Texts longer than the field's limit
    // (textLimit) are refused.
    std::string text(const std::string& name) const;
    std::optional<std::string> optText(const std::string& name) const;
    // A field that must be present and hold text.
    std::string nonEmpty(const std::string& name) const;
    // Whole numbers above 0 (ids).
    int64_t id(const std::string& name) const;
    std::optional<int64_t> optId(const std::string& name) const;
    // Whole numbers of any sign.
    int64_t whole(const std::string& name) const;
    std::optional<int64_t> optWhole(const std::string& name) const;
    // Whole numbers from min to max; refused outside with the range in the message.
    std::optional<int64_t> optWhole(const std::string& name, int64_t min, int64_t max) const;
    // Times in Unix seconds, after 1970 and before the year 2100, so that sums of times and
    // durations stay far from the limits of 64 bits.
    int64_t time(const std::string& name) const;
    std::optional<int64_t> optTime(const std::string& name) const;
    // JSON text (kMaxJsonDepth levels at most, else refused); a discarded value when the text
    // is not JSON, nothing when the field is absent.
    std::optional<nlohmann::json> optJson(const std::string& name) const;
    // Finite decimal numbers.
    double number(const std::string& name) const;
    std::optional<double> optNumber(const std::string& name) const;
    // "true" and "1" are set; "", "false", "0" and absence are not.
    bool flag(const std::string& name) const;
    std::optional<bool> optFlag(const std::string& name) const;

    // Runs fn holding the database lock, as one transaction: committed when fn returns,
    // rolled back when it throws. Only handlers of routes that lock for themselves call it
    // (the others already run inside one).
    template <class F>
    auto inTransaction(F&& fn) {
        std::lock_guard<std::mutex> lock(ctx.dbLock);
        Transaction tx(db);
        if constexpr (std::is_void_v<decltype(fn())>) {
            fn();
            tx.commit();
        } else {
            auto result = fn();
            tx.commit();
            return result;
        }
    }

    const std::string& body() const { return body_; }
    const std::string& contentType() const { return contentType_; }
    const Fields& query() const { return query_; }

  private:
    const std::string* find(const std::string& name) const;

    const Fields& form_;
    const Fields& query_;
    std::optional<User> caller_;
    std::string body_;
    std::string contentType_;
};

using Handler = nlohmann::json (*)(Call&);

struct Route {
    Handler handler;
    bool needsToken = true;
    // The handler takes the lock itself (Call::inTransaction) and does slow work, such as
    // password hashing, without it.
    bool locksItself = false;
};

using Routes = std::unordered_map<std::string, Route>;

// Each area adds its endpoints (paths after "api/v1/").
void addOrderRoutes(Routes& routes);
void addOrderItemRoutes(Routes& routes);
void addUserRoutes(Routes& routes);
void addProviderRoutes(Routes& routes);
void addCatalogueRoutes(Routes& routes);

// Parsing helpers shared by the handlers.
std::optional<int64_t> parseWhole(const std::string& text);
std::optional<double> parseNumber(const std::string& text);
double roundMoney(double value);

}  // namespace qserver
