#include "ui/clients/ClientsController.h"

#include <algorithm>
#include <limits>

#include "Services/OrdersApi.h"
#include "models/UserModel.h"

using nlohmann::json;

namespace {

json idOf(const std::optional<std::int64_t>& id) {
    return id ? json(*id) : json();
}

// Missing values sort after every present one.
double sortKey(const std::optional<double>& v) {
    return v.value_or(std::numeric_limits<double>::infinity());
}

}  // namespace

ClientsController::ClientsController() : alive_(std::make_shared<bool>(true)) {}

ClientsController::~ClientsController() {
    *alive_ = false;
}

ApiCallback ClientsController::answerHandler() {
    std::weak_ptr<bool> alive = alive_;
    return [this, alive](const json& reply, RequestId id) {
        if (auto a = alive.lock(); a && *a) dispatch(reply, id);
    };
}

RequestId ClientsController::getClientsList(const UserModel& user, ClientsSuccess success,
                                            Failure failure) {
    const RequestId id = OrdersApi::init().getClientsList(idOf(user.id()), answerHandler());
    pending_[id] = {nullptr, std::move(success), std::move(failure)};
    return id;
}

RequestId ClientsController::createNewOrder(const ClientModel& client,
                                            const NewOrderDetails& details, ResultSuccess success,
                                            Failure failure) {
    json values = {{"address", client.address_json()},
                   {"pickup_time", details.pickup_time},
                   {"dropoff_time", details.delivery_time},
                   {"send_notification", false}};
    if (details.preferences) values["special_instructions"] = *details.preferences;
    const RequestId id = OrdersApi::init().newOrder(idOf(client.id()), idOf(client.location_id()),
                                                    values, answerHandler());
    pending_[id] = {std::move(success), nullptr, std::move(failure)};
    return id;
}

RequestId ClientsController::assignOrder(const UserModel& user, std::int64_t orderId,
                                         ResultSuccess success, Failure failure) {
    const RequestId id =
        OrdersApi::init().assignProvider(orderId, idOf(user.id()), answerHandler());
    pending_[id] = {std::move(success), nullptr, std::move(failure)};
    return id;
}

RequestId ClientsController::cancelOrder(std::int64_t orderId, const std::string& reason,
                                         ResultSuccess success, Failure failure) {
    const RequestId id = OrdersApi::init().cancelOrder(orderId, reason, answerHandler());
    pending_[id] = {std::move(success), nullptr, std::move(failure)};
    return id;
}

void ClientsController::sortClients(std::vector<ClientModel>& clients) {
    std::stable_sort(clients.begin(), clients.end(),
                     [](const ClientModel& a, const ClientModel& b) {
                         const double sa = sortKey(a.status()), sb = sortKey(b.status());
                         if (sa != sb) return sa < sb;
                         auto id = [](const ClientModel& c) {
                             return c.id() ? static_cast<double>(*c.id())
                                           : std::numeric_limits<double>::infinity();
                         };
                         return id(a) < id(b);
                     });
}

void ClientsController::dispatch(const json& reply, RequestId id) {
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
    if (p.clientsSuccess) {
        std::vector<ClientModel> clients;
        if (value.is_array()) {
            for (const json& record : value)
                if (record.is_object()) clients.emplace_back(record);
        }
        sortClients(clients);
        p.clientsSuccess(clients, id);
    } else if (p.success) {
        p.success(value, id);
    }
}
