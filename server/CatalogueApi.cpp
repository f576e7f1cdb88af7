// The site's catalogue and logo, and photo uploads for orders.
#include <nlohmann/json.hpp>

#include "server/Api.h"
#include "server/ImageCheck.h"
#include "server/Records.h"
#include "server/Rights.h"

namespace qserver {

using nlohmann::json;

namespace {

constexpr size_t kMaxUpload = 10 * 1024 * 1024;

void requireSiteMember(Call& call, int64_t siteId) {
    const User& me = call.caller();
    if (me.siteId == siteId) return;
    if (call.db().scalar("SELECT 1 FROM user_sites WHERE user_id = ? AND site_id = ?", me.id,
                         siteId)) {
        return;
    }
    if (!call.db().scalar("SELECT 1 FROM sites WHERE id = ?", siteId)) {
        throw ApiFailure("Site #" + std::to_string(siteId) + " was not found.");
    }
    throw ApiFailure("You do not work for this site.");
}

json servicesList(Call& call) {
    int64_t siteId = call.id("site_id");
    requireTokenSite(call, siteId);
    requireSiteMember(call, siteId);
    if (std::optional<int64_t> location = call.optId("location_id")) {
        if (!call.db().scalar("SELECT 1 FROM locations WHERE id = ? AND site_id = ?", *location,
                              siteId)) {
            throw ApiFailure("Location #" + std::to_string(*location) + " was not found.");
        }
    }
    call.optId("user_id");
    // Customer prices are listed unless the caller asks for the provider's rates alone.
    bool includePrice = call.optFlag("include_price").value_or(true);
    return serviceRecords(call.db(), siteId, includePrice);
}

json siteLogo(Call& call) {
    int64_t siteId = call.id("site_id");
    requireTokenSite(call, siteId);
    Query q = call.db().query("SELECT name FROM sites WHERE id = ?", siteId);
    if (!q.next()) throw ApiFailure("Site #" + std::to_string(siteId) + " was not found.");
    return {
        {"site_id", siteId},
        {"name", q.text(0)},
        {"brand_logo", call.ctx.baseUrl + "images/sites/" + std::to_string(siteId) + "/logo.png"}};
}

// The photo is decoded outside any transaction (a large one takes a while); the order is
// checked before and again inside the write.
json uploadNew(Call& call) {
    std::string type = call.optText("attachment_type").value_or("");
    if (type != "Order")
        throw ApiFailure("Only order photos can be uploaded (attachment_type=Order).");
    std::optional<int64_t> orderId;
    try {
        orderId = call.optId("attachment_related");
    } catch (const ApiFailure&) {
        throw ApiFailure("Field attachment_related must name an order.");
    }
    if (!orderId) throw ApiFailure("Field attachment_related must name an order.");
    call.reading([&] { orderHeldByCaller(call, *orderId); });
    // The bytes decide the type; the header may carry the form type the request layer adds.
    const std::string& bytes = call.body();
    if (bytes.empty()) throw ApiFailure("The upload is empty.");
    if (bytes.size() > kMaxUpload) throw ApiFailure("The upload is larger than 10 MB.");
    std::optional<std::string> contentType = decodedImageType(bytes);
    if (!contentType) throw ApiFailure("The upload is not a JPEG or PNG image.");
    return call.writing([&] {
        OrderRow row = orderHeldByCaller(call, *orderId);
        call.db().run(
            "INSERT INTO images (order_id, uploader_id, content_type, data, uploaded) "
            "VALUES (?, ?, ?, ?, ?)",
            row.id, call.caller().id, *contentType, Blob{bytes}, nowSeconds());
        return imageRecord(call.db(), call.ctx, call.db().lastInsertId());
    });
}

}  // namespace

void addCatalogueRoutes(Routes& routes) {
    // The catalogue carries the providers' pay.
    routes["services/list"] = {.handler = servicesList, .anySite = true};
    routes["sites/logo"] = {.handler = siteLogo, .access = Access::SignedIn, .anySite = true};
    routes["uploads/new"] = {.handler = uploadNew, .tx = Tx::Own};
}

}  // namespace qserver
