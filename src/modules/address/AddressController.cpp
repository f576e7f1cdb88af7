/*
 * Turns the address operations into OrdersApi requests and pairs each with its success and failure
 * actions. calls_.answer() supplies the callback given to the request, and calls_.keep() then
 * receives the returned request id with the actions. Replies are judged by successResult, which
 * calls_ is built with.
 */
#include "modules/address/AddressController.h"

#include "Services/OrdersApi.h"
#include "models/UserModel.h"

using nlohmann::json;

namespace {
// A user without an id is sent as JSON null, so the request still goes out.
json idOf(const UserModel& user) {
    return user.id() ? json(*user.id()) : json();
}
json idOf(const AddressModel& address) {
    return address.id() ? json(*address.id()) : json();
}
}  // namespace

RequestId AddressController::getAddressesList(const UserModel& user, ListSuccess success,
                                              Failure failure) {
    // Adapts the typed list action to the plain JSON one that calls_ keeps, so the caller receives
    // models and never the raw result.
    auto toAddresses = [success = std::move(success)](const json& result, RequestId id) {
        if (success) success(recordsAs<AddressModel>(result), id);
    };
    return calls_.keep(OrdersApi::init().getAddressesList(idOf(user), calls_.answer()),
                       std::move(toAddresses), std::move(failure));
}

RequestId AddressController::addAddress(const UserModel& user, const AddressModel& address,
                                        ResultSuccess success, Failure failure) {
    return calls_.keep(OrdersApi::init().newAddress(idOf(user), address.raw(), calls_.answer()),
                       std::move(success), std::move(failure));
}

RequestId AddressController::updateAddress(const UserModel& user, const AddressModel& address,
                                           ResultSuccess success, Failure failure) {
    return calls_.keep(OrdersApi::init().updateAddress(idOf(user), idOf(address), address.get_raw(),
                                                       calls_.answer()),
                       std::move(success), std::move(failure));
}

RequestId AddressController::deleteAddress(const AddressModel& address, ResultSuccess success,
                                           Failure failure) {
    return calls_.keep(OrdersApi::init().deleteAddress(idOf(address), calls_.answer()),
                       std::move(success), std::move(failure));
}

std::optional<json> AddressController::successResult(const json& reply) {
    if (!reply.is_object()) return std::nullopt;
    // The null default lets a reply without a status fall through both comparisons and count as a
    // failure.
    const json status = reply.value("status", json());
    if (status == "ok") {
        const json* result = member(reply, "result");
        // An "ok" reply without a result is still a success: {"status":"ok"} returns an optional
        // holding JSON null, which differs from the empty optional of a failure. A reply like
        // {"status":200,"id":7} comes back whole, status included.
        return result ? *result : json();
    }
    if (wholeNumber(status) == 200) return reply;
    return std::nullopt;
}
