#pragma once

// Opens the address book: loads the user's addresses, works out which one to preselect and
// hands everything to the selector. The selector itself is drawn by the toolkit, which gives
// its opener to the screen that owns the module; this folder draws nothing.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "models/AddressModel.h"
#include "modules/address/AddressController.h"

class UserModel;

// Closes the address entry overlay.
using CloseAction = std::function<void()>;

struct AddressSelectorRequest {
    std::vector<AddressModel> addresses;
    int index = 1;  // from 1: the row to preselect
    std::function<void(const AddressModel&)> onSelect;
    std::function<void(const AddressModel&, CloseAction)> onAdd, onUpdate, onDelete;
};
using AddressSelectorOpener = std::function<void(AddressSelectorRequest request)>;

// The position (from 1) to preselect: the first default address, unless a given address
// matches one of the list (the first such); 1 when neither is found.
int preselectedPosition(const std::vector<AddressModel>& addresses, const AddressModel* given);

class AddressUIController {
  public:
    struct Callbacks {
        std::function<void(const AddressModel&)> onSelect;
        std::function<void(const AddressModel&, CloseAction)> onAdd, onUpdate, onDelete;
        std::function<void(const std::string& message)> onShowFail;
    };

    explicit AddressUIController(AddressSelectorOpener opener);

    // Loads the user's addresses (the activity indicator on meanwhile) and opens the selector.
    // While a load is out, another call sends nothing.
    void showAddressesSelector(const UserModel& user, std::optional<AddressModel> address,
                               Callbacks callbacks);
    bool isLoading() const { return loading_; }

  private:
    AddressSelectorOpener opener_;
    AddressController controller_;
    bool loading_ = false;
};
