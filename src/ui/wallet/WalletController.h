#pragma once

// The wallet's two server calls. Each request is kept under its request id until its answer
// comes; an answer with status "ok" calls the success action, anything else (a connection
// error included) the failure action with the server's message. Both get the request id, so a
// screen can tell which of its requests answered.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Services/API.h"
#include "Services/PendingCalls.h"
#include "models/WalletModel.h"

class UserModel;

class WalletController {
  public:
    using WalletSuccess = std::function<void(const WalletModel& wallet, RequestId id)>;
    using ResultSuccess = std::function<void(const nlohmann::json& result, RequestId id)>;
    using Failure = std::function<void(const std::string& message, RequestId id)>;

    // The user's wallet, built from the answer's result.
    RequestId getWalletData(const UserModel& user, WalletSuccess success, Failure failure);
    // The same; a network failure runs noNetwork instead of failure.
    RequestId getWalletData(const UserModel& user, WalletSuccess success, Failure failure,
                            std::function<void(RequestId id)> noNetwork);
    // Moves the available balance out; the server decides the amount. The success action gets
    // the answer's result.
    RequestId cashout(const UserModel& user, ResultSuccess success, Failure failure);

    std::size_t pendingCount() const { return calls_.size(); }

  private:
    PendingCalls calls_;
    // Answers of the outcome form after this controller is gone run nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
