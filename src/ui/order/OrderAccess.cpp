#include "ui/order/OrderAccess.h"

#include "models/UserModel.h"

namespace order {

OrderAccess orderAccess(const OrderModel& order, const UserModel* user) {
    // Nobody's order is offered for accepting first, to admins too.
    if (!order.is_assigned()) return OrderAccess::Unaccepted;
    const bool admin = user && user->admin();
    const bool mine =
        user && user->id() && order.provider_id() && *order.provider_id() == *user->id();
    return mine || admin ? OrderAccess::Open : OrderAccess::TakenByAnother;
}

}  // namespace order
