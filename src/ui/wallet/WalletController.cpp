#include "ui/wallet/WalletController.h"

#include "Services/OrdersApi.h"
#include "models/UserModel.h"

using nlohmann::json;

namespace {
json providerOf(const UserModel& user) {
    return user.id() ? json(*user.id()) : json();
}
}  // namespace

WalletController::WalletController() : alive_(std::make_shared<bool>(true)) {}

WalletController::~WalletController() {
    *alive_ = false;
}

RequestId WalletController::getWalletData(const UserModel& user, WalletSuccess success,
                                          Failure failure) {
    std::weak_ptr<bool> alive = alive_;
    const RequestId id = OrdersApi::init().walletTransactions(
        providerOf(user), [this, alive](const json& reply, RequestId rid) {
            if (auto a = alive.lock(); a && *a) dispatch(reply, rid);
        });
    pending_[id] = {nullptr, std::move(success), std::move(failure)};
    return id;
}

RequestId WalletController::cashout(const UserModel& user, ResultSuccess success, Failure failure) {
    std::weak_ptr<bool> alive = alive_;
    const RequestId id = OrdersApi::init().walletCashout(
        providerOf(user), [this, alive](const json& reply, RequestId rid) {
            if (auto a = alive.lock(); a && *a) dispatch(reply, rid);
        });
    pending_[id] = {std::move(success), nullptr, std::move(failure)};
    return id;
}

void WalletController::dispatch(const json& reply, RequestId id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    Pending p = std::move(it->second);
    pending_.erase(it);
    if (!reply.is_object() || reply.value("status", json()) != "ok") {
        if (p.failure) p.failure(envelopeFailureText(reply), id);
        return;
    }
    const json* result = member(reply, "result");
    const json value = result ? *result : json();
    if (p.walletSuccess) {
        p.walletSuccess(WalletModel(value), id);
    } else if (p.success) {
        p.success(value, id);
    }
}
