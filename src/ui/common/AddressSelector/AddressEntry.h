#pragma once

// The hand-over to the address entry overlay (the scene kAddressInputScene of the address
// input screen): the toolkit's selector fills a request, the overlay takes it when it shows.

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/SceneNames.h"
#include "modules/address/AddressUIController.h"

namespace ui {

struct AddressEntryRequest {
    // The entered record (server keys) and the overlay's close action. Giving true leaves the
    // closing to the callee; false closes the overlay at once.
    std::function<bool(const nlohmann::json& record, CloseAction close)> callback;
    // Present when the address may be deleted.
    std::function<void(CloseAction close)> deleteCallback;
    // The record to edit; nothing for a new address.
    std::optional<nlohmann::json> currentAddress;
};

// Shows the overlay as a modal with a 100 ms fade, in place of any overlay on screen. False
// when the overlay scene is not registered.
bool openAddressEntry(AddressEntryRequest request);
// The request of the overlay being shown (taken once).
std::optional<AddressEntryRequest> takeAddressEntryRequest();
// Hides the entry overlay with a 100 ms fade when it is on screen.
void closeAddressEntry();

}  // namespace ui
