#include "modules/address/AddressController.h"

#include "Services/OrdersApi.h"
#include "models/UserModel.h"

using nlohmann::json;

namespace {
json idOf(const UserModel& user) {
    return user.id() ? json(*user.id()) : json();
}
json idOf(const AddressModel& address) {
    return address.id() ? json(*address.id()) : json();
}
}  // namespace

AddressController::AddressController() : alive_(std::make_shared<bool>(true)) {}

AddressController::~AddressController() {
    *alive_ = false;
}

ApiCallback AddressController::answer() {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive](const json& reply, RequestId id) {
        if (auto a = alive.lock(); a && *a) dispatch(reply, id);
    };
}

RequestId AddressController::getAddressesList(const UserModel& user, ListSuccess success,
                                              Failure failure) {
    const RequestId id = OrdersApi::init().getAddressesList(idOf(user), answer());
    pending_[id] = {nullptr, std::move(success), std::move(failure)};
    return id;
}

RequestId AddressController::addAddress(const UserModel& user, const AddressModel& address,
                                        ResultSuccess success, Failure failure) {
    const RequestId id = OrdersApi::init().newAddress(idOf(user), address.raw(), answer());
    pending_[id] = {std::move(success), nullptr, std::move(failure)};
    return id;
}

RequestId AddressController::updateAddress(const UserModel& user, const AddressModel& address,
                                           ResultSuccess success, Failure failure) {
    const RequestId id =
        OrdersApi::init().updateAddress(idOf(user), idOf(address), address.get_raw(), answer());
    pending_[id] = {std::move(success), nullptr, std::move(failure)};
    return id;
}

RequestId AddressController::deleteAddress(const AddressModel& address, ResultSuccess success,
                                           Failure failure) {
    const RequestId id = OrdersApi::init().deleteAddress(idOf(address), answer());
    pending_[id] = {std::move(success), nullptr, std::move(failure)};
    return id;
}

std::optional<json> AddressController::successResult(const json& reply) {
    if (!reply.is_object()) return std::nullopt;
    const json status = reply.value("status", json());
    if (status == "ok") {
        const json* result = member(reply, "result");
        return result ? *result : json();
    }
    if (wholeNumber(status) == 200) return reply;
    return std::nullopt;
}

void AddressController::dispatch(const json& reply, RequestId id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    Pending p = std::move(it->second);
    pending_.erase(it);
    const std::optional<json> result = successResult(reply);
    if (!result) {
        if (p.failure) p.failure(envelopeFailureText(reply), id);
        return;
    }
    if (p.listSuccess) {
        std::vector<AddressModel> addresses;
        if (result->is_array())
            for (const json& record : *result)
                if (record.is_object()) addresses.emplace_back(record);
        p.listSuccess(std::move(addresses), id);
    } else if (p.success) {
        p.success(*result, id);
    }
}
