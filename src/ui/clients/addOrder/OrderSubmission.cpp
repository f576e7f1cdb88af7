/*
 * Runs create, assign and, when needed, cancel as a chain of answers, each step started from the
 * callback of the one before. The user and the outcome callback wait in members from start until
 * they are needed, while the order number travels in the lambdas' captures. Every branch of the
 * chain ends in finish, which frees the object for another submission and reports the outcome.
 */
#include "ui/clients/addOrder/OrderSubmission.h"

#include <cmath>

#include "core/NumberText.h"

using nlohmann::json;

namespace addOrder {

std::string leftOverLine(std::int64_t orderId) {
    return "Order #" + std::to_string(orderId) +
           " was created but is not yours, and it could not be cancelled. Please ask the office "
           "to cancel it.";
}

std::optional<std::int64_t> OrderSubmission::orderNumber(const json& result) {
    const json* id = member(result, "order_id");
    if (!id) return std::nullopt;
    const std::optional<double> n = toNumber(*id);
    // The upper bound stays below 2^53 (about 9.007e15), where a double still holds each whole
    // number exactly, so the cast loses nothing. 42 passes; 0, -3 and 12.5 do not, and NaN fails
    // the floor comparison.
    if (!n || *n < 1 || *n > 9e15 || std::floor(*n) != *n) return std::nullopt;
    return static_cast<std::int64_t>(*n);
}

bool OrderSubmission::start(const ClientModel& client, const NewOrderDetails& details,
                            const UserModel& user, Done done) {
    if (busy_) return false;
    busy_ = true;
    user_.emplace(user);
    done_ = std::move(done);
    controller_.createNewOrder(client, details,
                               life_.whileAlive([this](const json& result, RequestId) {
                                   const auto id = orderNumber(result);
                                   // Nothing can be assigned or cancelled without the number.
                                   if (!id) return finish({false, std::nullopt, kNoNumber});
                                   assign(*id);
                               }),
                               life_.whileAlive([this](const std::string& message, RequestId) {
                                   finish({false, std::nullopt, message});
                               }));
    return true;
}

void OrderSubmission::assign(std::int64_t orderId) {
    controller_.assignOrder(
        *user_, orderId, life_.whileAlive([this, orderId](const json&, RequestId) {
            finish({true, orderId, ""});
        }),
        life_.whileAlive([this, orderId](const std::string& message, RequestId) {
            cancelLeftOver(orderId, message);
        }));
}

void OrderSubmission::cancelLeftOver(std::int64_t orderId, const std::string& assignMessage) {
    controller_.cancelOrder(
        orderId, kCancelReason,
        life_.whileAlive([this, orderId, assignMessage](const json&, RequestId) {
            finish({false, orderId, assignMessage});
        }),
        life_.whileAlive([this, orderId, assignMessage](const std::string&, RequestId) {
            // The refusal of the assignment stays the leading message; the cancel's own error text
            // is dropped.
            finish({false, orderId, assignMessage + "\n\n" + leftOverLine(orderId), true});
        }));
}

void OrderSubmission::finish(SubmissionOutcome outcome) {
    busy_ = false;
    // The callback is moved out and busy cleared before it runs, so it may start the next
    // submission without its new callback being wiped here.
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) done(outcome);
}

}  // namespace addOrder
