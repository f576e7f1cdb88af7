#pragma once

// The actions of requests made in callback form, each kept under its request id until its
// answer comes, then run once and forgotten. An answer the success rule accepts runs the success
// action with the result the rule gives; any other (a connection error included) runs the
// failure action with the answer's message (envelopeFailureText). Both get the request id. An
// answer to an id not kept here, or one that comes after this object has gone, runs nothing.
//
//   PendingCalls calls_;
//   RequestId Controller::getThing(Success success, Failure failure) {
//       return calls_.keep(OrdersApi::init().getThing(calls_.answer()), std::move(success),
//                          std::move(failure));
//   }

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "Services/API.h"
#include "core/AnswerGuard.h"

class PendingCalls {
  public:
    using Success = std::function<void(const nlohmann::json& result, RequestId id)>;
    using Failure = std::function<void(const std::string& message, RequestId id)>;
    // The result of an answer that succeeded, or nothing for one that failed.
    using SuccessRule = std::optional<nlohmann::json> (*)(const nlohmann::json& reply);

    // Status "ok" succeeds with the answer's result (null when it has none).
    static std::optional<nlohmann::json> okResult(const nlohmann::json& reply);

    explicit PendingCalls(SuccessRule rule = okResult);
    ~PendingCalls();
    PendingCalls(const PendingCalls&) = delete;
    PendingCalls& operator=(const PendingCalls&) = delete;

    // The callback to hand the request.
    ApiCallback answer();
    // Keeps the actions under the request's id (either may be empty) and returns the id.
    RequestId keep(RequestId id, Success success, Failure failure);
    std::size_t size() const { return pending_.size(); }

  private:
    struct Actions {
        Success success;
        Failure failure;
    };
    void dispatch(const nlohmann::json& reply, RequestId id);

    SuccessRule rule_;
    std::map<RequestId, Actions> pending_;
    AnswerGuard life_;
};
