#pragma once

// Keeps one address field of a screen in step with the signed-in user's saved addresses and
// runs the address book behind it: choosing, adding, changing and deleting an address.
//
// The field shows the first saved address after every reload, or the address just chosen or
// added until the next reload. Only the latest word counts: a list that answers after a later
// reload, choice, addition, change or deletion changes nothing. While an addition, change or
// deletion is out, a second one sends nothing.

#include <functional>
#include <optional>
#include <string>

#include "core/LatestOnly.h"
#include "models/AddressModel.h"
#include "models/UserModel.h"
#include "modules/address/AddressController.h"
#include "modules/address/AddressUIController.h"

class AddressModule {
  public:
    struct FieldActions {
        std::function<void()> onStart;                       // a reload begins
        std::function<void(const AddressModel*)> onSuccess;  // the address to show, or nothing
        std::function<void(const std::string& message)> onFail;
    };
    struct PopupActions {
        std::function<void(const std::string& message)> onFail;
    };

    explicit AddressModule(AddressSelectorOpener opener);

    void subscribeFieldUpdate(FieldActions actions) { field_ = std::move(actions); }
    void subscribePopupActions(PopupActions actions) { popup_ = std::move(actions); }

    // Remembers the user and reloads the field.
    void refresh(const UserModel& user);
    // Opens the address book for the remembered user, preselecting the address when given
    // (else the default one).
    void showAddressPopup(const AddressModel* address = nullptr);

    // The operations behind the address book (each with the entry overlay's close action).
    void choose(const AddressModel& address);
    void add(const AddressModel& address, CloseAction close);
    void change(const AddressModel& address, CloseAction close);
    void remove(const AddressModel& address, CloseAction close);

    bool isBusy() const { return busy_; }

  private:
    void reloadField();
    // A new word for the field: list answers asked for before it are dropped.
    LatestOnly::Tag newWord() { return fieldWords_.begin(); }
    void finishOperation();
    void operationFailed(const std::string& message);
    const UserModel* user() const;

    std::optional<UserModel> user_;
    FieldActions field_;
    PopupActions popup_;
    AddressController controller_;
    AddressUIController selector_;
    LatestOnly fieldWords_;
    bool busy_ = false;
};
