#pragma once

// The wallet's two server calls. Each request is kept under its request id until its answer
// comes; an answer with status "ok" calls the success action, anything else (a connection
// error included) the failure action with the server's message. Both get the request id, so a
// screen can tell which of its requests answered.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Services/API.h"
#include "models/WalletModel.h"

class UserModel;

class WalletController {
  public:
    using WalletSuccess = std::function<void(const WalletModel& wallet, RequestId id)>;
    using ResultSuccess = std::function<void(const nlohmann::json& result, RequestId id)>;
    using Failure = std::function<void(const std::string& message, RequestId id)>;

    WalletController();
    ~WalletController();
    WalletController(const WalletController&) = delete;
    WalletController& operator=(const WalletController&) = delete;

    // The user's wallet, built from the answer's result.
    RequestId getWalletData(const UserModel& user, WalletSuccess success, Failure failure);
    // Moves the available balance out; the server decides the amount. The success action gets
    // the answer's result.
    RequestId cashout(const UserModel& user, ResultSuccess success, Failure failure);

    std::size_t pendingCount() const { return pending_.size(); }

  private:
    struct Pending {
        ResultSuccess success;
        WalletSuccess walletSuccess;  // set for the wallet call: the result becomes a model
        Failure failure;
    };
    void dispatch(const nlohmann::json& reply, RequestId id);

    std::map<RequestId, Pending> pending_;
    std::shared_ptr<bool> alive_;
};
