/*
 * Turns the screens' requests into OrdersApi calls and routes the answers back. Each request
 * method builds its arguments from the models, passes calls_.answer() as the callback and hands
 * the request to calls_.keep() with the success and failure actions, so calls_ is what ties an
 * answer to its caller. Only the client list is reworked on the way: it is parsed and sorted
 * before the caller sees it.
 */
#include "ui/clients/ClientsController.h"

#include <algorithm>
#include <limits>

#include "Services/OrdersApi.h"
#include "models/UserModel.h"

using nlohmann::json;

namespace {

// A missing id becomes JSON null, so the call is still made and the API is handed the null.
json idOf(const std::optional<std::int64_t>& id) {
    return id ? json(*id) : json();
}

// Missing values sort after every present one.
double sortKey(const std::optional<double>& v) {
    return v.value_or(std::numeric_limits<double>::infinity());
}

}  // namespace

RequestId ClientsController::getClientsList(const UserModel& user, ClientsSuccess success,
                                            Failure failure) {
    auto toClients = [success = std::move(success)](const json& result, RequestId id) {
        // An empty std::function would throw when called, so the answer is dropped before any
        // parsing.
        if (!success) return;
        std::vector<ClientModel> clients = recordsAs<ClientModel>(result);
        sortClients(clients);
        success(clients, id);
    };
    return calls_.keep(OrdersApi::init().getClientsList(idOf(user.id()), calls_.answer()),
                       std::move(toClients), std::move(failure));
}

RequestId ClientsController::createNewOrder(const ClientModel& client,
                                            const NewOrderDetails& details, ResultSuccess success,
                                            Failure failure) {
    json values = {{"address", client.address_json()},
                   {"pickup_time", details.pickup_time},
                   {"dropoff_time", details.delivery_time},
                   {"send_notification", false}};
    // A confirmed but empty text is still sent, as an empty string; only absent preferences leave
    // the key out.
    if (details.preferences) values["special_instructions"] = *details.preferences;
    return calls_.keep(OrdersApi::init().newOrder(idOf(client.id()), idOf(client.location_id()),
                                                  values, calls_.answer()),
                       std::move(success), std::move(failure));
}

RequestId ClientsController::assignOrder(const UserModel& user, std::int64_t orderId,
                                         ResultSuccess success, Failure failure) {
    return calls_.keep(OrdersApi::init().assignProvider(orderId, idOf(user.id()), calls_.answer()),
                       std::move(success), std::move(failure));
}

RequestId ClientsController::cancelOrder(std::int64_t orderId, const std::string& reason,
                                         ResultSuccess success, Failure failure) {
    return calls_.keep(OrdersApi::init().cancelOrder(orderId, reason, calls_.answer()),
                       std::move(success), std::move(failure));
}

void ClientsController::sortClients(std::vector<ClientModel>& clients) {
    std::stable_sort(clients.begin(), clients.end(),
                     [](const ClientModel& a, const ClientModel& b) {
                         const double sa = sortKey(a.status()), sb = sortKey(b.status());
                         // Two missing statuses are both infinity and so count as equal, leaving
                         // the id to decide. For example (status 1, id 3), (none, id 1), (0, id
                         // 9), (0, id 4) sorts to ids 4, 9, 3, 1.
                         if (sa != sb) return sa < sb;
                         auto id = [](const ClientModel& c) {
                             return c.id() ? static_cast<double>(*c.id())
                                           : std::numeric_limits<double>::infinity();
                         };
                         return id(a) < id(b);
                     });
}
