/*
 * Maps access token records to fields under unchanged names, converting the site id to a number on
 * the way in.
 */
#include "models/TokenModel.h"

const Model& TokenModel::mapper() {
    // The conversion is listed for site_id alone; user_id has no factory here, so a text there is
    // not converted by this table.
    static const Model m = makeMapper({{"id", "id"},
                                       {"token", "token"},
                                       {"last_used", "last_used"},
                                       {"created", "created"},
                                       {"site_id", "site_id"},
                                       {"user_id", "user_id"},
                                       {"source", "source"}},
                                      // The site picks the token: "7" and 7 are one site.
                                      {{"site_id", factories::toNumber}});
    return m;
}

TokenModel::TokenModel(nlohmann::json record) : ModelObject("TokenModel", mapper()) {
    fill(std::move(record));
}
