/*
 * Hands one request to the address entry overlay through a single static slot, filled just before
 * the overlay is shown.
 */
#include "ui/common/AddressSelector/AddressEntry.h"

#include "engine/runtime/Runtime.h"
#include "ui/common/InputPopup.h"

namespace ui {

namespace {
std::optional<AddressEntryRequest>& pending() {
    static std::optional<AddressEntryRequest> r;
    return r;
}
}  // namespace

bool openAddressEntry(AddressEntryRequest request) {
    auto& composer = engine::Runtime::current().composer();
    if (!composer.isRegistered(kAddressInputScene)) return false;
    pending() = std::move(request);
    engine::SceneOptions o;
    o.effect = "fade";
    o.time = kPopupFadeMs;
    o.isModal = true;
    const bool ok = composer.showOverlay(kAddressInputScene, o);
    // A request the overlay did not take is dropped here, so it cannot turn up in a later opening.
    pending().reset();
    return ok;
}

std::optional<AddressEntryRequest> takeAddressEntryRequest() {
    std::optional<AddressEntryRequest> r = std::move(pending());
    // A moved-from optional still holds a value; the reset makes a second take return nothing.
    pending().reset();
    return r;
}

void closeAddressEntry() {
    if (!engine::Runtime::exists()) return;
    auto& composer = engine::Runtime::current().composer();
    if (composer.getSceneName("overlay") == kAddressInputScene)
        composer.hideOverlay("fade", kPopupFadeMs);
}

}  // namespace ui
