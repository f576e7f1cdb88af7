#pragma once

// The saved-address calls of the signed-in user. Each request is kept under its request id
// until its answer comes. An answer with status "ok" succeeds with its result, one with the
// number 200 with the whole answer; anything else fails with its message (or msg).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Services/API.h"
#include "Services/PendingCalls.h"
#include "models/AddressModel.h"

class UserModel;

class AddressController {
  public:
    using ListSuccess = std::function<void(std::vector<AddressModel> addresses, RequestId id)>;
    using ResultSuccess = std::function<void(const nlohmann::json& result, RequestId id)>;
    using Failure = std::function<void(const std::string& message, RequestId id)>;

    // The user's addresses in the server's order (elements that are no records are left out).
    RequestId getAddressesList(const UserModel& user, ListSuccess success, Failure failure);
    // Sends the address as entered (its raw record).
    RequestId addAddress(const UserModel& user, const AddressModel& address, ResultSuccess success,
                         Failure failure);
    // Sends the address's id and its current fields under the server's keys.
    RequestId updateAddress(const UserModel& user, const AddressModel& address,
                            ResultSuccess success, Failure failure);
    RequestId deleteAddress(const AddressModel& address, ResultSuccess success, Failure failure);

    // The result of an answer, or nothing when the answer is a failure.
    static std::optional<nlohmann::json> successResult(const nlohmann::json& reply);

  private:
    PendingCalls calls_{successResult};
};
