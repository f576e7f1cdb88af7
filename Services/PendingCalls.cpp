/*
 * Matches answers to stored actions by request id: answer() supplies the callback, keep() files
 * the actions, and dispatch() runs one of them. The answer must come after keep(), or it finds no
 * entry.
 */
#include "Services/PendingCalls.h"

using nlohmann::json;

std::optional<json> PendingCalls::okResult(const json& reply) {
    if (!reply.is_object() || reply.value("status", json()) != "ok") return std::nullopt;
    return reply.value("result", json());
}

// A null rule falls back to okResult, so dispatch can call rule_ unchecked.
PendingCalls::PendingCalls(SuccessRule rule) : rule_(rule ? rule : okResult) {}

PendingCalls::~PendingCalls() = default;

ApiCallback PendingCalls::answer() {
    return life_.whileAlive([this](const json& reply, RequestId id) { dispatch(reply, id); });
}

RequestId PendingCalls::keep(RequestId id, Success success, Failure failure) {
    pending_[id] = {std::move(success), std::move(failure)};
    return id;
}

void PendingCalls::dispatch(const json& reply, RequestId id) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    Actions actions = std::move(it->second);
    // The entry is gone before an action runs, so the action may call keep() for a new request.
    pending_.erase(it);
    const std::optional<json> result = rule_(reply);
    if (!result) {
        if (actions.failure) actions.failure(envelopeFailureText(reply), id);
        return;
    }
    if (actions.success) actions.success(*result, id);
}
