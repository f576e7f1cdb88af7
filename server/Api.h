#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "server/Db.h"
#include "server/Options.h"

namespace qserver {

// A refusal of the caller's request; its text becomes the failure envelope's message and the
// transaction of the call is rolled back.
class ApiFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using Fields = std::map<std::string, std::string>;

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

// What every call shares: the database (already locked by the caller), the address the
// server is reached at and its page-signing key.
struct Context {
    Db& db;
    const Options& options;
    std::string baseUrl;  // ends with "/"
    std::string secret;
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
    // A field that must be present (it may be empty).
    std::string text(const std::string& name) const;
    std::optional<std::string> optText(const std::string& name) const;
    // A field that must be present and hold text.
    std::string nonEmpty(const std::string& name) const;
    // Whole numbers above 0 (ids).
    int64_t id(const std::string& name) const;
    std::optional<int64_t> optId(const std::string& name) const;
    // Whole numbers of any sign (times, pages).
    int64_t whole(const std::string& name) const;
    std::optional<int64_t> optWhole(const std::string& name) const;
    // Finite decimal numbers.
    double number(const std::string& name) const;
    std::optional<double> optNumber(const std::string& name) const;
    // "true" and "1" are set; "", "false", "0" and absence are not.
    bool flag(const std::string& name) const;
    std::optional<bool> optFlag(const std::string& name) const;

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
