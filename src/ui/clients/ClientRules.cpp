/*
 * Stateless decisions about clients that ClientsView asks for on a search or an add-order press:
 * which records to keep, which step follows, and what the two alerts say.
 */
#include "ui/clients/ClientRules.h"

#include <cctype>

namespace ui::clients {

std::vector<ClientModel> matchingClients(const std::vector<ClientModel>& clients,
                                         std::string_view text) {
    if (text.empty()) return clients;
    std::string query(text);
    // The cast to unsigned char matters: std::tolower is undefined for a negative char, which a
    // byte of an accented name can be.
    for (char& c : query) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::vector<ClientModel> out;
    for (const ClientModel& c : clients)
        if (c.onSearch(query)) out.push_back(c);
    return out;
}

AddOrderStep addOrderStep(const ClientModel& client) {
    const auto status = client.status();
    const auto frequency = client.frequency();
    if (status == 0.0 && frequency == 0.0) return AddOrderStep::Open;
    // Tested before frequency, so a suspended client (status 1) with frequency 1 gets Suspended,
    // not Weekly.
    if (status == 1.0) return AddOrderStep::Suspended;
    if (frequency == 1.0) return AddOrderStep::Weekly;
    return AddOrderStep::Nothing;
}

std::string suspendedMessage(const ClientModel& client) {
    return client.get_name() +
           " has been suspended due to an unpaid order. Creating new orders for suspended "
           "clients are prohibited.";
}

std::string weeklyMessage(const ClientModel& client) {
    return client.get_name() +
           " has weekly orders being auto-generated. You should only create a new order when " +
           client.firstname().value_or("") + " wants an extra pickup.";
}

}  // namespace ui::clients
