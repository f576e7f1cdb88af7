/*
 * Drives one address field and the operations of its address book. Reloads ask the controller for
 * the list and show its first entry, while the popup's actions lead back into choose, add, change
 * and remove. Two separate guards are at work: fieldWords_ decides which list answer may still
 * touch the field, and busy_ lets one add, change or remove run at a time. Field results go to
 * field_, failed operations to popup_.
 */
#include "modules/address/AddressModule.h"

#include "core/Globals.h"
#include "engine/native/System.h"

using nlohmann::json;

AddressModule::AddressModule(AddressSelectorOpener opener) : selector_(std::move(opener)) {}

// The user remembered by refresh() goes before the global one; null when there is neither, which
// callers have to check.
const UserModel* AddressModule::user() const {
    if (user_) return &*user_;
    return globalUserModel.get();
}

void AddressModule::refresh(const UserModel& user) {
    // A copy, so later changes to globalUserModel do not reach this module until the next
    // refresh().
    user_ = user;
    reloadField();
}

void AddressModule::reloadField() {
    // Taken before the request so that its answer can be told from older ones. If the user chooses
    // an address while the list is out, choose() begins a newer word, isLatest(word) turns false
    // and the late list cannot overwrite the choice.
    const LatestOnly::Tag word = newWord();
    if (field_.onStart) field_.onStart();
    const UserModel* u = user();
    if (!u) {
        if (field_.onSuccess) field_.onSuccess(nullptr);
        return;
    }
    controller_.getAddressesList(
        *u,
        [this, word](std::vector<AddressModel> addresses, RequestId) {
            if (!fieldWords_.isLatest(word)) return;
            // The pointer leads into this callback's own list, so onSuccess must copy the address
            // if it wants to keep it.
            if (field_.onSuccess) field_.onSuccess(addresses.empty() ? nullptr : &addresses[0]);
        },
        [this, word](const std::string& message, RequestId) {
            // An outdated failure is dropped as well, since a newer word already decides what the
            // field shows.
            if (!fieldWords_.isLatest(word)) return;
            if (field_.onFail) field_.onFail(message);
        });
}

void AddressModule::showAddressPopup(const AddressModel* address) {
    const UserModel* u = user();
    if (!u) return;
    AddressUIController::Callbacks callbacks;
    // These actions capture this, so the module has to outlive any selector that holds them.
    callbacks.onSelect = [this](const AddressModel& a) { choose(a); };
    callbacks.onAdd = [this](const AddressModel& a, CloseAction close) { add(a, close); };
    callbacks.onUpdate = [this](const AddressModel& a, CloseAction close) { change(a, close); };
    callbacks.onDelete = [this](const AddressModel& a, CloseAction close) { remove(a, close); };
    callbacks.onShowFail = [this](const std::string& message) {
        if (popup_.onFail) popup_.onFail(message);
    };
    // The preselected address is copied, because the list arrives later and the caller's pointer
    // need not last that long.
    selector_.showAddressesSelector(
        *u, address ? std::optional<AddressModel>(*address) : std::nullopt, std::move(callbacks));
}

void AddressModule::choose(const AddressModel& address) {
    newWord();
    if (field_.onSuccess) field_.onSuccess(&address);
}

void AddressModule::finishOperation() {
    busy_ = false;
    engine::native::setActivityIndicator(false);
}

// The entry overlay's close action is not called on failure, and no new word begins, so a list
// still on its way may update the field.
void AddressModule::operationFailed(const std::string& message) {
    finishOperation();
    if (popup_.onFail) popup_.onFail(message);
}

void AddressModule::add(const AddressModel& address, CloseAction close) {
    const UserModel* u = user();
    if (busy_ || !u) return;
    busy_ = true;
    engine::native::setActivityIndicator(true);
    controller_.addAddress(
        *u, address,
        [this, address, close](const json& result, RequestId) {
            // busy_ is cleared before the actions run, so onSuccess or close may start the next
            // operation.
            finishOperation();
            // Drops lists requested before the addition, which could otherwise replace the new
            // address in the field. No reload follows here, unlike after a change or removal.
            newWord();
            // The server's record when it sent one (it knows the new id), else the entry.
            const AddressModel added =
                result.is_object() && result.contains("id") ? AddressModel(result) : address;
            if (field_.onSuccess) field_.onSuccess(&added);
            if (close) close();
        },
        [this](const std::string& message, RequestId) { operationFailed(message); });
}

void AddressModule::change(const AddressModel& address, CloseAction close) {
    const UserModel* u = user();
    if (busy_ || !u) return;
    busy_ = true;
    engine::native::setActivityIndicator(true);
    controller_.updateAddress(
        *u, address,
        [this, close](const json&, RequestId) {
            finishOperation();
            // The field shows the first saved address, which the change may have affected, so the
            // list is asked for again.
            reloadField();
            if (close) close();
        },
        [this](const std::string& message, RequestId) { operationFailed(message); });
}

void AddressModule::remove(const AddressModel& address, CloseAction close) {
    // Needs no user, unlike add and change: the request carries the address id alone.
    if (busy_) return;
    busy_ = true;
    engine::native::setActivityIndicator(true);
    controller_.deleteAddress(
        address,
        [this, close](const json&, RequestId) {
            finishOperation();
            reloadField();
            if (close) close();
        },
        [this](const std::string& message, RequestId) { operationFailed(message); });
}
