/*
 * Matches replies to stored actions by request id. answer() makes the callback for a request,
 * keep() files its actions, and dispatch() joins the two. A reply has to come after keep(),
 * because dispatch() drops unknown ids.
 */
#include "Services/PendingCalls.h"

using nlohmann::json;

std::optional<json> PendingCalls::okResult(const json& reply) {
    if (!reply.is_object() || reply.value("status", json()) != "ok") return std::nullopt;
    return reply.value("result", json());
}

PendingCalls::PendingCalls(SuccessRule rule)
    : rule_(rule ? rule : okResult), alive_(std::make_shared<bool>(true)) {}

PendingCalls::~PendingCalls() {
    *alive_ = false;
}

ApiCallback PendingCalls::answer() {
    // The callback may outlive this object, so it checks the flag before touching this.
    std::weak_ptr<bool> alive = alive_;
    return [this, alive](const json& reply, RequestId id) {
        if (auto a = alive.lock(); a && *a) dispatch(reply, id);
    };
}

RequestId PendingCalls::keep(RequestId id, Success success, Failure failure) {
    pending_[id] = {std::move(success), std::move(failure)};
    return id;
}

void PendingCalls::dispatch(const json& reply, RequestId id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    // Taken out before running, so an action may change pending_ freely.
    Actions actions = std::move(it->second);
    pending_.erase(it);
    const std::optional<json> result = rule_(reply);
    if (!result) {
        if (actions.failure) actions.failure(envelopeFailureText(reply), id);
        return;
    }
    if (actions.success) actions.success(*result, id);
}
