/*
 * Gives typed read access to a stored token record, with ids as whole numbers and the token as
 * text.
 */
#pragma once

#include "models/Model.h"

// An access token of the user for one site.
class TokenModel : public ModelObject {
  public:
    explicit TokenModel(nlohmann::json record);
    static const Model& mapper();

    std::optional<std::int64_t> id() const { return whole("id"); }
    std::optional<std::string> token() const { return text("token"); }
    // This, created() and source() hand out the stored JSON value itself, so the caller has to
    // check its type before using it.
    const nlohmann::json* last_used() const { return value("last_used"); }
    const nlohmann::json* created() const { return value("created"); }
    std::optional<std::int64_t> site_id() const { return whole("site_id"); }
    std::optional<std::int64_t> user_id() const { return whole("user_id"); }
    const nlohmann::json* source() const { return value("source"); }
};
