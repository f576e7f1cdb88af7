/*
 * Sends the wallet requests through OrdersApi and hands the answers to the caller's actions,
 * building a WalletModel where a wallet is asked for. The plain forms leave the waiting and the
 * sorting of answers to calls_. The form with noNetwork needs the whole outcome to recognize a
 * network failure, so it sorts the answer itself.
 */
#include "ui/wallet/WalletController.h"

#include "Services/OrdersApi.h"
#include "models/UserModel.h"

using nlohmann::json;

namespace {
// A user without an id is sent as a JSON null.
json providerOf(const UserModel& user) {
    return user.id() ? json(*user.id()) : json();
}
}  // namespace

RequestId WalletController::getWalletData(const UserModel& user, WalletSuccess success,
                                          Failure failure) {
    auto toWallet = [success = std::move(success)](const json& result, RequestId id) {
        if (success) success(WalletModel(result), id);
    };
    return calls_.keep(OrdersApi::init().walletTransactions(providerOf(user), calls_.answer()),
                       std::move(toWallet), std::move(failure));
}

RequestId WalletController::getWalletData(const UserModel& user, WalletSuccess success,
                                          Failure failure,
                                          std::function<void(RequestId)> noNetwork) {
    // The reply holds no pointer to the controller, only this weak one, which expires when the
    // controller and its alive_ are destroyed.
    std::weak_ptr<bool> alive = alive_;
    return OrdersApi::init().walletTransactions(
        providerOf(user),
        OutcomeReply{[alive, success, failure, noNetwork](const ApiOutcome& o, RequestId id) {
            if (alive.expired()) return;
            // With an empty noNetwork, a network failure goes on to the checks below like any
            // other answer.
            if (o.networkFailure() && noNetwork) return noNetwork(id);
            if (std::optional<json> result = PendingCalls::okResult(o.envelope)) {
                if (success) success(WalletModel(*result), id);
            } else if (failure) {
                failure(envelopeFailureText(o.envelope), id);
            }
        }});
}

RequestId WalletController::cashout(const UserModel& user, ResultSuccess success, Failure failure) {
    return calls_.keep(OrdersApi::init().walletCashout(providerOf(user), calls_.answer()),
                       std::move(success), std::move(failure));
}
