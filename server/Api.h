#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "server/Database.h"
#include "server/JsonWriter.h"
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
// The earliest and latest times a call accepts (2000-01-01 and 2100-01-01) and the highest
// page of a paged list.
inline constexpr int64_t kEarliestTime = 946684800;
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
    // The site of the token the call came with (the user's own, or another site they work
    // for) and the sign-in that issued it.
    int64_t tokenSiteId = 0;
    int64_t tokenLoginId = 0;

    bool isProvider() const { return role == "Guru"; }
    std::string name() const { return firstName + " " + lastName; }
};

// What every call shares: the database, the address the server is reached at, its
// page-signing key and the sign-in throttle.
struct Context {
    Database& db;
    const Options& options;
    std::string baseUrl;  // ends with "/"
    std::string secret;
    LoginThrottle& throttle;
};

// One v1 call: its fields, its caller and helpers that read fields strictly.
class Call {
  public:
    Call(Context& context, const Fields& form, const Fields& query, std::optional<User> caller,
         std::string body, std::string contentType)
        : ctx(context),
          form_(form),
          query_(query),
          caller_(std::move(caller)),
          body_(std::move(body)),
          contentType_(std::move(contentType)) {}

    Context& ctx;

    // The connection of the transaction under way (reading or writing).
    Db& db() const;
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
    // Times in Unix seconds from the year 2000 to before 2100: a time near 0 is a value lost
    // on the way, and sums of times and durations stay far from the limits of 64 bits.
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

    // Runs fn as one transaction that reads (on its own snapshot, beside other readers) or
    // writes (one writer at a time): committed when fn returns, rolled back when it throws.
    // Only handlers of routes with Tx::Own call them; the others already run inside one.
    template <class F>
    auto reading(F&& fn) {
        return ctx.db.read([&](Db& db) {
            Using use(*this, db);
            return fn();
        });
    }
    template <class F>
    auto writing(F&& fn) {
        return ctx.db.write([&](Db& db) {
            Using use(*this, db);
            return fn();
        });
    }

    const std::string& body() const { return body_; }
    const std::string& contentType() const { return contentType_; }
    const Fields& query() const { return query_; }

  private:
    // Makes db() the connection of one transaction while it lasts.
    struct Using {
        Using(Call& owner, Db& db) : call(owner) { call.db_ = &db; }
        ~Using() { call.db_ = nullptr; }
        Call& call;
    };
    const std::string* find(const std::string& name) const;

    Db* db_ = nullptr;
    const Fields& form_;
    const Fields& query_;
    std::optional<User> caller_;
    std::string body_;
    std::string contentType_;
};

using Handler = nlohmann::json (*)(Call&);
// A handler that writes its result as JSON text (the long lists): what a Handler's value
// would dump to, without building the value first.
using TextHandler = void (*)(Call&, JsonWriter&);

// Who may call a route: anyone (no token), any signed-in user, or providers (role "Guru",
// admins among them).
enum class Access { Anyone, SignedIn, Provider };
// How a route meets the database: one reading or one writing transaction around the handler,
// or transactions the handler opens itself (Call::reading, Call::writing), so that slow work
// such as password hashing holds none.
enum class Tx { Read, Write, Own };

struct Route {
    Handler handler = nullptr;
    TextHandler text = nullptr;  // instead of handler
    Access access = Access::Provider;
    Tx tx = Tx::Read;
    // A token of another site the user works for may call it; the handler keeps it to that
    // site (requireTokenSite). Every other route takes only the token of the user's own site.
    bool anySite = false;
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
