/*
 * Gives each operation as a small template that names its form fields and passes them with a path
 * to send. The type of the last argument picks the send overload at compile time, and the auto
 * return type follows from it. Optional values come in as loose records and go through pick, so
 * what the caller omits turns into null. Uploads do not use send: uploadUrl puts their values into
 * the address and api_ takes the file. In each form the headers are built during the call, so the
 * token source must hold the right token by then.
 */
#pragma once

// The client of the API under "api/v1/": every operation is a POST to URL + its path with form
// fields and the default headers (the bearer token of the token source when it gives one).
//
// Each operation takes its own arguments and then an optional last one: a callback
// (const nlohmann::json& envelope, RequestId) gives the callback form and returns the request
// id; nothing, CHAIN_REQUEST or FINAL_REQUEST gives an observable that sends the request when
// subscribed. A RawReply instead hands over the reply text undecoded (for the order lists), an
// OutcomeReply the reply judged as ApiOutcome (success, refusal, or which network failure).
// Field values are nlohmann::json (null = left out) and plain text: the request
// layer encodes them, so callers must not encode note texts, reasons or anything else.

#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "Services/API.h"

// Last is deduced from the argument; when that is omitted, the template default int applies and
// FINAL_REQUEST selects the observable form. A further reply form for the operations that use send
// needs a new send overload, not a change to each operation.
class OrdersApi {
  public:
    using json = nlohmann::json;

    // Creates the global ordersApi when there is none and returns it.
    static OrdersApi& init();
    // Public because std::make_unique in init() has to reach it. An object made directly has its
    // own api_ and does not become the global ordersApi.
    OrdersApi();

    // Paths after URL.
    static constexpr const char* NEW = "orders/new";
    // URL() already ends in "/", so no path here starts with one: this one gives server +
    // "api/v1/orders/view".
    static constexpr const char* GET = "orders/view";
    static constexpr const char* GETBYCUSTOMER = "orders/bycustomer";
    static constexpr const char* GETBYPROVIDER = "orders/byprovider";
    // The path behind getNewOrders: what that method calls new is asked for here as unassigned.
    static constexpr const char* GETUNASSIGNED = "orders/unassigned";
    static constexpr const char* UPDATE = "orders/update";
    static constexpr const char* ALL = "orders/all";
    static constexpr const char* MODIFYITEM = "orders/modifyitem";
    static constexpr const char* ADDITEM = "orders/additem";
    static constexpr const char* REMOVEITEM = "orders/removeitem";
    static constexpr const char* ASSIGNPROVIDER = "orders/assignprovider";
    static constexpr const char* DECLINE = "orders/decline";
    static constexpr const char* FINALIZE = "orders/finalize";
    static constexpr const char* GETNOTES = "orders/notes";
    static constexpr const char* NEWNOTE = "orders/notes/new";
    static constexpr const char* RUSH = "orders/rush";
    static constexpr const char* CANCELORDER = "orders/cancel";
    static constexpr const char* ADDRESS_DELETE = "users/address/delete";
    static constexpr const char* ADDRESS_LIST = "users/address/list";
    static constexpr const char* ADDRESS_NEW = "users/address/new";
    static constexpr const char* ADDRESS_UPDATE = "users/address/update";
    static constexpr const char* CLIENTSLIST = "users/recentclients";
    static constexpr const char* USERLOGIN = "users/login";
    static constexpr const char* USERME = "users/me";
    static constexpr const char* USERLOGOUT = "users/logout";
    static constexpr const char* SERVICES = "services/list";
    static constexpr const char* SITESLOGO = "sites/logo";
    static constexpr const char* TUTORIALS = "training/list";
    static constexpr const char* CASHOUT = "wallet/cashout";
    static constexpr const char* TRANSACTIONS = "wallet/transactions";
    // Goes into uploadUrl, which adds the query; it is not passed to send.
    static constexpr const char* NEWUPLOAD = "uploads/new";
    // Asks by user_id, for getProviderTimes. TIMES_LIST below asks by site and location, for
    // getTimesList, so the two cannot be swapped.
    static constexpr const char* LISTTIMES = "users/times/list";
    static constexpr const char* UPDATETIMES = "users/times/update";
    static constexpr const char* TIMES_LIST = "times/list2";

    // The service's base address + "api/v1/" (read from the settings at each call).
    static std::string URL();
    // "X-QV-App", the form headers and "Authorization" when the token source gives a token.
    static Headers getDefaultHeaders();

    API& api() { return api_; }

    // Orders. `values`, `changed` and `options` are records; only the fields named are sent.
    template <class Last = int>
    auto newOrder(const json& userId, const json& locationId, const json& values,
                  Last last = FINAL_REQUEST) {
        // A member of values that has no row here is dropped silently, so a new field needs its
        // own pick line. With values {"promo_id": 5}, promo_id is 5 and the other six picked
        // fields are null and left out; user_id, location_id and the fixed source still go along.
        return send(NEW,
                    {{"user_id", userId},
                     {"location_id", locationId},
                     {"address", pick(values, "address")},
                     {"name", pick(values, "name")},
                     {"pickup_time", pick(values, "pickup_time")},
                     {"dropoff_time", pick(values, "dropoff_time")},
                     {"promo_id", pick(values, "promo_id")},
                     {"special_instructions", pick(values, "special_instructions")},
                     {"send_notification", pick(values, "send_notification")},
                     {"source", "Quillora App"}},
                    std::move(last));
    }
    // getOrder(7) returns an observable and sends nothing until it is subscribed; getOrder(7,
    // callback) returns the request id instead.
    template <class Last = int>
    auto getOrder(const json& orderId, Last last = FINAL_REQUEST) {
        // The double braces matter: a list made only of [text, value] pairs becomes a JSON object,
        // {"order_id": 7}. With single braces the same two values would become the array
        // ["order_id", 7], which has no field names.
        return send(GET, {{"order_id", orderId}}, std::move(last));
    }
    template <class Last = int>
    auto getOrdersByCustomer(const json& customerId, Last last = FINAL_REQUEST) {
        return send(GETBYCUSTOMER, {{"customer_id", customerId}}, std::move(last));
    }
    template <class Last = int>
    auto getOrdersByProvider(const json& providerId, Last last = FINAL_REQUEST) {
        return send(GETBYPROVIDER, {{"provider_id", providerId}}, std::move(last));
    }
    template <class Last = int>
    auto getNewOrders(const json& locationId, Last last = FINAL_REQUEST) {
        // A null locationId is left out, and the request then names no location at all.
        return send(GETUNASSIGNED, {{"location_id", locationId}}, std::move(last));
    }
    template <class Last = int>
    auto updateOrder(const json& orderId, const json& changed, Last last = FINAL_REQUEST) {
        // Only the fields being changed need to be in the record: updateOrder(7, {{"status",
        // "done"}}) sends order_id and status. A null member counts as absent, so passing null
        // does not ask the service to clear that field.
        return send(UPDATE,
                    {{"order_id", orderId},
                     {"address", pick(changed, "address")},
                     {"pickup_time", pick(changed, "pickup_time")},
                     {"dropoff_time", pick(changed, "dropoff_time")},
                     {"status", pick(changed, "status")}},
                    std::move(last));
    }
    template <class Last = int>
    auto getAllOrders(const json& siteId, const json& page, Last last = FINAL_REQUEST) {
        // The page is passed on as given; nothing here counts pages, so the caller keeps track of
        // which one comes next.
        return send(ALL, {{"site_id", siteId}, {"page", page}}, std::move(last));
    }
    // values: quantity, price.
    template <class Last = int>
    auto modifyItem(const json& orderId, const json& orderItemId, const json& values,
                    Last last = FINAL_REQUEST) {
        // The record's "price" is sent as "custom_price"; a member already called "custom_price"
        // would be ignored. With {"quantity": 2} alone, no price is sent.
        return send(MODIFYITEM,
                    {{"order_id", orderId},
                     {"orderitem_id", orderItemId},
                     {"quantity", pick(values, "quantity")},
                     {"custom_price", pick(values, "price")}},
                    std::move(last));
    }
    template <class Last = int>
    auto addOrderItem(const json& orderId, const json& serviceId, const json& values,
                      Last last = FINAL_REQUEST) {
        // Takes the id of a service, whereas modifyItem and removeOrderItem take the id of an item
        // already in the order. "price" is renamed to "custom_price" here as well.
        return send(ADDITEM,
                    {{"order_id", orderId},
                     {"service_id", serviceId},
                     {"custom_price", pick(values, "price")},
                     {"quantity", pick(values, "quantity")}},
                    std::move(last));
    }
    template <class Last = int>
    auto removeOrderItem(const json& orderId, const json& orderItemId, Last last = FINAL_REQUEST) {
        // Both ids must be real values: a null orderItemId would be left out, and the request
        // would name only the order.
        return send(REMOVEITEM, {{"order_id", orderId}, {"orderitem_id", orderItemId}},
                    std::move(last));
    }
    template <class Last = int>
    auto assignProvider(const json& orderId, const json& providerId, Last last = FINAL_REQUEST) {
        return send(ASSIGNPROVIDER, {{"order_id", orderId}, {"provider_id", providerId}},
                    std::move(last));
    }
    template <class Last = int>
    auto declineOrder(const json& orderId, const json& providerId, const json& reason,
                      Last last = FINAL_REQUEST) {
        return send(DECLINE,
                    {{"order_id", orderId}, {"provider_id", providerId}, {"reason", reason}},
                    std::move(last));
    }
    template <class Last = int>
    auto finalizeOrder(const json& orderId, Last last = FINAL_REQUEST) {
        return send(FINALIZE, {{"order_id", orderId}}, std::move(last));
    }
    template <class Last = int>
    auto rushOrder(const json& userId, const json& orderId, const json& rushStatus,
                   Last last = FINAL_REQUEST) {
        // The wanted status is sent as the caller gives it; nothing is toggled here, so the caller
        // has to know the state it wants.
        return send(RUSH, {{"user_id", userId}, {"order_id", orderId}, {"rush_status", rushStatus}},
                    std::move(last));
    }
    template <class Last = int>
    auto getNotes(const json& orderId, const json& providerOnly, Last last = FINAL_REQUEST) {
        return send(GETNOTES, {{"order_id", orderId}, {"provider_only", providerOnly}},
                    std::move(last));
    }
    // The note as typed (not encoded).
    template <class Last = int>
    auto newNote(const json& orderId, const json& userId, const json& note,
                 Last last = FINAL_REQUEST) {
        // The text is encoded once, when the body is generated. A caller that had already turned
        // "50%" into "50%25" would have it encoded again to "50%2525", and the stored note would
        // show the escape.
        return send(NEWNOTE, {{"order_id", orderId}, {"user_id", userId}, {"note", note}},
                    std::move(last));
    }
    // The reason as typed (not encoded).
    template <class Last = int>
    auto cancelOrder(const json& orderId, const json& reason, Last last = FINAL_REQUEST) {
        return send(CANCELORDER, {{"order_id", orderId}, {"reason", reason}}, std::move(last));
    }
    // POST URL + "uploads/new?attachment_type=..&attachment_related=.." with the file as body;
    // absent values are sent empty.
    template <class Last = int>
    auto uploadFile(const FileRecord& file, const json& attachmentType,
                    const json& attachmentRelated, Last last = FINAL_REQUEST) {
        // Goes round send because the body is the file and not form fields. last is handed on
        // unchanged, so the return type is whatever the upload call gives for it.
        return api_.makeDiffUploadApiRequest(uploadUrl(attachmentType, attachmentRelated), file, "",
                                             getDefaultHeaders(), std::move(last));
    }
    // Callback form with the upload's progress.
    RequestId uploadFile(const FileRecord& file, const json& attachmentType,
                         const json& attachmentRelated, ApiCallback callback,
                         UploadProgress progress) {
        return api_.uploadFileAPIRequest(uploadUrl(attachmentType, attachmentRelated), file, "",
                                         getDefaultHeaders(), "POST", std::move(callback),
                                         std::move(progress));
    }
    // Outcome form.
    RequestId uploadFile(const FileRecord& file, const json& attachmentType,
                         const json& attachmentRelated, OutcomeReply reply,
                         UploadProgress progress = nullptr) {
        // A call with an OutcomeReply as its fourth argument fits the template above equally well;
        // C++ then prefers the non-template function, so it lands here. Changing this parameter to
        // a reference or to another type could alter that choice.
        return api_.uploadFileOutcomeRequest(uploadUrl(attachmentType, attachmentRelated), file,
                                             getDefaultHeaders(), std::move(reply.callback),
                                             std::move(progress));
    }
    static std::string uploadUrl(const json& attachmentType, const json& attachmentRelated);

    // Catalogue, site, users and wallet. options: location_id, user_id, include_price.
    template <class Last = int>
    auto getServices(const json& siteId, const json& options, Last last = FINAL_REQUEST) {
        // options may be null: pick answers null for anything that is no object, so getServices(5,
        // nullptr) sends just site_id.
        return send(SERVICES,
                    {{"site_id", siteId},
                     {"location_id", pick(options, "location_id")},
                     {"user_id", pick(options, "user_id")},
                     {"include_price", pick(options, "include_price")}},
                    std::move(last));
    }
    template <class Last = int>
    auto getBrandIconURL(const json& siteId, Last last = FINAL_REQUEST) {
        // The caller gets a request id or an observable like everywhere else, not the address
        // itself; that has to be read from the reply.
        return send(SITESLOGO, {{"site_id", siteId}}, std::move(last));
    }
    template <class Last = int>
    auto getTutorials(const json& providerId, Last last = FINAL_REQUEST) {
        return send(TUTORIALS, {{"provider_id", providerId}}, std::move(last));
    }
    template <class Last = int>
    auto walletCashout(const json& providerId, Last last = FINAL_REQUEST) {
        // The request names the provider and no amount. In the default form nothing is cashed out
        // until the returned observable is subscribed, so dropping it means no request.
        return send(CASHOUT, {{"provider_id", providerId}}, std::move(last));
    }
    template <class Last = int>
    auto walletTransactions(const json& providerId, Last last = FINAL_REQUEST) {
        return send(TRANSACTIONS, {{"provider_id", providerId}}, std::move(last));
    }
    template <class Last = int>
    auto getClientsList(const json& providerId, Last last = FINAL_REQUEST) {
        return send(CLIENTSLIST, {{"provider_id", providerId}}, std::move(last));
    }
    template <class Last = int>
    auto loginUser(const json& email, const json& password, Last last = FINAL_REQUEST) {
        // The default headers go along here too, so a token still held by the token source is sent
        // with the sign-in. The source text is fixed and differs from the one newOrder sends.
        return send(USERLOGIN, {{"email", email}, {"password", password}, {"source", "DRIVER_APP"}},
                    std::move(last));
    }
    template <class Last = int>
    auto getUser(Last last = FINAL_REQUEST) {
        // No field names the user, so only the headers can tell the service who is asking.
        // json::object() makes an empty record, where {} would make a null.
        return send(USERME, json::object(), std::move(last));
    }
    // Ends, at the service, every token of the sign-in the bearer token belongs to.
    template <class Last = int>
    auto logoutUser(Last last = FINAL_REQUEST) {
        // The bearer token is read while this call runs, even in the observable form. The token
        // source must therefore still hold it now; clearing it first would send a sign-out that
        // names no sign-in.
        return send(USERLOGOUT, json::object(), std::move(last));
    }
    template <class Last = int>
    auto getProviderTimes(const json& userId, Last last = FINAL_REQUEST) {
        return send(LISTTIMES, {{"user_id", userId}}, std::move(last));
    }
    // The two lists are sent as JSON text.
    template <class Last = int>
    auto updateProviderTimes(const json& userId, const json& addTimes, const json& deleteTimes,
                             Last last = FINAL_REQUEST) {
        // An empty list and a missing one differ: [] becomes the text "[]" and is sent, while null
        // stays null and its field is left out.
        return send(UPDATETIMES,
                    {{"user_id", userId},
                     {"add_times", listText(addTimes)},
                     {"delete_times", listText(deleteTimes)}},
                    std::move(last));
    }
    template <class Last = int>
    auto getTimesList(const json& siteId, const json& locationId, Last last = FINAL_REQUEST) {
        return send(TIMES_LIST, {{"site_id", siteId}, {"location_id", locationId}},
                    std::move(last));
    }
    template <class Last = int>
    auto deleteAddress(const json& addressId, Last last = FINAL_REQUEST) {
        return send(ADDRESS_DELETE, {{"address_id", addressId}}, std::move(last));
    }
    template <class Last = int>
    auto getAddressesList(const json& userId, Last last = FINAL_REQUEST) {
        return send(ADDRESS_LIST, {{"user_id", userId}}, std::move(last));
    }
    // record: an address record with server keys.
    template <class Last = int>
    auto newAddress(const json& userId, const json& record, Last last = FINAL_REQUEST) {
        // A record may hold more than these members, such as an id; only the seven picked here are
        // sent.
        return send(ADDRESS_NEW,
                    {{"user_id", userId},
                     {"name", pick(record, "name")},
                     {"address", pick(record, "address")},
                     {"address2", pick(record, "address2")},
                     {"city", pick(record, "city")},
                     {"state", pick(record, "state")},
                     {"zipcode", pick(record, "zipcode")},
                     {"is_default", pick(record, "is_default")}},
                    std::move(last));
    }
    template <class Last = int>
    auto updateAddress(const json& userId, const json& addressId, const json& record,
                       Last last = FINAL_REQUEST) {
        // The address is chosen by the addressId argument alone; an id inside the record is not
        // looked at.
        return send(ADDRESS_UPDATE,
                    {{"user_id", userId},
                     {"address_id", addressId},
                     {"address", pick(record, "address")},
                     {"address2", pick(record, "address2")},
                     {"city", pick(record, "city")},
                     {"state", pick(record, "state")},
                     {"zipcode", pick(record, "zipcode")},
                     {"is_default", pick(record, "is_default")},
                     {"name", pick(record, "name")}},
                    std::move(last));
    }

  private:
    // A record's member, or null when it is absent or the record is no object.
    static json pick(const json& record, const char* key);
    // A list as JSON text; JSON text is passed on as it is.
    static json listText(const json& list);

    RequestId send(const char* path, const json& fields, ApiCallback callback);
    ApiObservable send(const char* path, const json& fields, int kind);
    // For replies that may be very long: the text is not decoded, and the size cap comes from
    // listReplyLimitMb, read at each call. A setting of 8 gives 8 * 1024 * 1024 = 8388608.
    RequestId send(const char* path, const json& fields, RawReply reply);
    RequestId send(const char* path, const json& fields, OutcomeReply reply);

    API api_;
};

// Empty until init() has run, so go through init() unless it is certain to have been called.
extern std::unique_ptr<OrdersApi> ordersApi;
