/*
 * Decides who may work an order, testing ownership and admin rights first, so an admin gets Open
 * even for an order nobody has accepted.
 */
#include "ui/order/OrderAccess.h"

#include "models/UserModel.h"

namespace order {

OrderAccess orderAccess(const OrderModel& order, const UserModel* user) {
    const bool admin = user && user->admin();
    const bool mine = order.is_assigned() && user && user->id() && order.provider_id() &&
                      *order.provider_id() == *user->id();
    if (mine || admin) return OrderAccess::Open;
    return order.is_assigned() ? OrderAccess::TakenByAnother : OrderAccess::Unaccepted;
}

}  // namespace order
