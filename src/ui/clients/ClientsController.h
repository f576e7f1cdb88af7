#pragma once

// The server calls of the clients list and of the add-order screen: the provider's recent
// clients, and creating, assigning and cancelling an order for one of them. Every call is made
// in callback form and kept under its request id until its answer comes; status "ok" calls the
// success action with the answer's result, anything else (a connection error included) the
// failure action with the answer's message. Both get the request id.
//
//   controller.getClientsList(user, [](const std::vector<ClientModel>& clients, RequestId) {..},
//                             [](const std::string& message, RequestId) {..});

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Services/API.h"
#include "Services/PendingCalls.h"
#include "models/ClientModel.h"

class UserModel;

// What the provider chose for a new order: slot starts in Unix seconds, and the preferences
// (absent when the popup was never confirmed; then nothing is sent for them).
struct NewOrderDetails {
    double pickup_time = 0;
    double delivery_time = 0;
    std::optional<std::string> preferences;
};

class ClientsController {
  public:
    using ClientsSuccess = std::function<void(const std::vector<ClientModel>& clients, RequestId)>;
    using ResultSuccess = std::function<void(const nlohmann::json& result, RequestId)>;
    using Failure = std::function<void(const std::string& message, RequestId)>;

    // The user's recent clients, active before suspended, then by id.
    RequestId getClientsList(const UserModel& user, ClientsSuccess success, Failure failure);
    // An order for the client at the client's address on record, without a promotion and
    // without telling the client. The result carries the new order's order_id.
    RequestId createNewOrder(const ClientModel& client, const NewOrderDetails& details,
                             ResultSuccess success, Failure failure);
    // Gives the order to the user.
    RequestId assignOrder(const UserModel& user, std::int64_t orderId, ResultSuccess success,
                          Failure failure);
    RequestId cancelOrder(std::int64_t orderId, const std::string& reason, ResultSuccess success,
                          Failure failure);

    // Active (0) before suspended, then by id; clients without a status or id go last.
    static void sortClients(std::vector<ClientModel>& clients);
    std::size_t pendingCount() const { return calls_.size(); }

  private:
    PendingCalls calls_;
};
