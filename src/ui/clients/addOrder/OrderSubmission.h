#pragma once

// Creating an order for a client, as the provider meets it: one outcome for three calls run one
// after another. The order is created, then given to the provider; when the server refuses to
// give it, the fresh order is cancelled again ("Assign error (system)") so that nothing is left
// half-made, and when even that is refused the provider is told which order is left over.
//
//   create ok, assign ok                 -> Created, with the order number
//   create refused (or no order number)  -> Failed, with the message; nothing else is sent
//   assign refused with M, cancel ok     -> Failed, M
//   assign refused with M, cancel refused -> Failed, M and a line naming the order left over
//
// While one submission is under way, another is refused without sending anything.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/AnswerGuard.h"
#include "models/ClientModel.h"
#include "models/UserModel.h"
#include "ui/clients/ClientsController.h"

namespace addOrder {

struct SubmissionOutcome {
    bool created = false;
    std::optional<std::int64_t> orderId;  // the new order (also a left-over one)
    std::string message;                  // the failure text shown to the provider
    bool leftOver = false;                // created, not given, and not cancelled either
};

class OrderSubmission {
  public:
    using Done = std::function<void(const SubmissionOutcome&)>;

    explicit OrderSubmission(ClientsController& controller) : controller_(controller) {}
    OrderSubmission(const OrderSubmission&) = delete;
    OrderSubmission& operator=(const OrderSubmission&) = delete;

    // False (and nothing sent) while a submission is under way.
    bool start(const ClientModel& client, const NewOrderDetails& details, const UserModel& user,
               Done done);
    bool busy() const { return busy_; }

    // The new order's number in a create answer's result: a positive whole number (or a text
    // holding one); nothing otherwise.
    static std::optional<std::int64_t> orderNumber(const nlohmann::json& result);

    static inline const std::string kCancelReason = "Assign error (system)";
    static inline const std::string kNoNumber =
        "The server did not say which order it created. Please check your orders before trying "
        "again.";

  private:
    void assign(std::int64_t orderId);
    void cancelLeftOver(std::int64_t orderId, const std::string& assignMessage);
    void finish(SubmissionOutcome outcome);

    ClientsController& controller_;
    std::optional<UserModel> user_;
    Done done_;
    bool busy_ = false;
    // Answers after the submission is gone run nothing.
    AnswerGuard life_;
};

// The line added when an order could be neither given to the provider nor cancelled.
std::string leftOverLine(std::int64_t orderId);

}  // namespace addOrder
