#pragma once

// What the clients list decides without drawing: which clients a search shows, and what the
// add-order button of a client's row does.

#include <string>
#include <string_view>
#include <vector>

#include "models/ClientModel.h"

namespace ui::clients {

// The clients whose search test accepts the text (lower-cased here), in list order; an empty
// text gives them all.
std::vector<ClientModel> matchingClients(const std::vector<ClientModel>& clients,
                                         std::string_view text);

// The add-order button, decided in this order:
//   active (0) and as needed (0)  -> Open: the add-order screen
//   suspended (1)                 -> Suspended: "Client Suspended", nothing more
//   recurring (1)                 -> Weekly: "Weekly Client", which may continue
//   anything else                 -> Nothing
enum class AddOrderStep { Open, Suspended, Weekly, Nothing };
AddOrderStep addOrderStep(const ClientModel& client);

// The two alerts' messages.
std::string suspendedMessage(const ClientModel& client);
std::string weeklyMessage(const ClientModel& client);

}  // namespace ui::clients
