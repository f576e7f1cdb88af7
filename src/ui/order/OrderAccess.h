#pragma once

// Who may work an order on the order screen.

#include "models/OrderModel.h"

class UserModel;

namespace order {

enum class OrderAccess {
    Open,            // the order screen shows it
    TakenByAnother,  // accepted by another provider: "Unavailable Order"
    Unaccepted,      // nobody has accepted it yet: the new-order screen offers it
};

// Accepted by nobody: Unaccepted, whoever asks (an admin too). Accepted by this user, or the
// user is an admin: Open. Accepted by someone else: TakenByAnother. Ids are compared as
// numbers; with nobody signed in (user null) no order is the user's.
OrderAccess orderAccess(const OrderModel& order, const UserModel* user);

}  // namespace order
