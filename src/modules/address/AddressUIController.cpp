/*
 * Loads the address list, picks the row to preselect and passes both to the opener together with
 * the caller's actions. loading_ covers the time from request to answer, and both outcomes clear
 * it along with the activity indicator. A failed load opens nothing and goes to onShowFail.
 */
#include "modules/address/AddressUIController.h"

#include "engine/native/System.h"
#include "models/UserModel.h"

// With three addresses of which the second is the default, no given address yields 2, one equal to
// the third yields 3, and one that matches none falls back to 2. An empty list yields 1, so the
// result is not always a valid row.
int preselectedPosition(const std::vector<AddressModel>& addresses, const AddressModel* given) {
    int position = 1;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        if (addresses[i].isSet("is_default")) {
            position = static_cast<int>(i) + 1;
            break;
        }
    }
    if (!given) return position;
    for (std::size_t i = 0; i < addresses.size(); ++i)
        if (addresses[i].isEquals(*given)) return static_cast<int>(i) + 1;
    return position;
}

AddressUIController::AddressUIController(AddressSelectorOpener opener)
    : opener_(std::move(opener)) {}

void AddressUIController::showAddressesSelector(const UserModel& user,
                                                std::optional<AddressModel> address,
                                                Callbacks callbacks) {
    if (loading_) return;
    loading_ = true;
    engine::native::setActivityIndicator(true);
    // Both answer lambdas outlive this call and need the actions, so they share one set instead of
    // each copying it.
    auto shared = std::make_shared<Callbacks>(std::move(callbacks));
    controller_.getAddressesList(
        user,
        [this, shared, address](std::vector<AddressModel> addresses, RequestId) {
            // Cleared before the opener runs, so a new load can start from there.
            loading_ = false;
            engine::native::setActivityIndicator(false);
            AddressSelectorRequest request;
            // Must come before the move on the next line, which takes the addresses away.
            request.index = preselectedPosition(addresses, address ? &*address : nullptr);
            request.addresses = std::move(addresses);
            request.onSelect = shared->onSelect;
            request.onAdd = shared->onAdd;
            request.onUpdate = shared->onUpdate;
            request.onDelete = shared->onDelete;
            if (opener_) opener_(std::move(request));
        },
        [this, shared](const std::string& message, RequestId) {
            loading_ = false;
            engine::native::setActivityIndicator(false);
            if (shared->onShowFail) shared->onShowFail(message);
        });
}
