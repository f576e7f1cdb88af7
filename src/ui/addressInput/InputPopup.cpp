/*
 * Runs the address form as an overlay scene on behalf of whoever asked for an address. The request
 * is taken as the scene is about to show, fills the form once it has shown, and supplies the
 * callbacks that saving and deleting end in.
 */
#include "ui/addressInput/InputPopup.h"

#include "engine/native/NativeField.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"

namespace addressInput {

using nlohmann::json;

void InputPopup::close() {
    ui::closeAddressEntry();
}

void InputPopup::create(const engine::SceneParams&) {
    backdrop_ = ui::addScreenBackground(nullptr, ui::palette().popupBackdrop);
    backdrop_->setAlpha(0.4);
    backdrop_->name = "addressBackdrop";
    backdrop_->addTapListener([](const engine::TapEvent&) {
        close();
        return true;
    });
    backdrop_->addTouchListener([](const engine::TouchEvent&) { return true; });
    // No control for a screen reader: the back key closes it as a tap outside does.
    backdrop_->accessRole = engine::AccessRole::None;
    view()->insert(backdrop_);

    form_ =
        AddressView::create([this](const json& record) { saved(record); }, [this] { deleted(); });
    // Native fields float above everything, so they stay hidden until show has filled them.
    form_->setFieldsVisible(false);
    view()->insert(form_);
}

void InputPopup::show(engine::Phase phase, const engine::SceneParams&) {
    if (phase == engine::Phase::Will) {
        // Taken in the first phase, since the second reads request_ to fill the form.
        request_ = ui::takeAddressEntryRequest();
        return;
    }
    const bool canDelete = request_ && request_->deleteCallback;
    // Has no id, so the form treats it as a new address.
    json record = {{"address", ""}, {"address2", ""}, {"city", ""}, {"state", ""}, {"zipcode", ""}};
    if (request_ && request_->currentAddress) record = *request_->currentAddress;
    form_->fill(record);
    form_->show(canDelete);
}

void InputPopup::hide(engine::Phase phase) {
    if (phase != engine::Phase::Will) return;
    engine::native::setKeyboardFocus(nullptr);
    // Done before the scene leaves, or the fields would stay on top of it.
    form_->setFieldsVisible(false);
}

void InputPopup::saved(const json& record) {
    if (!request_ || !request_->callback) {
        close();
        return;
    }
    // A false result closes the overlay at once; after true it stays open until the callback calls
    // the close it was given.
    if (!request_->callback(record, close)) close();
}

void InputPopup::deleted() {
    // Nothing closes here: the callback does that through close.
    if (request_ && request_->deleteCallback) request_->deleteCallback(close);
}

void registerAddressInput(engine::Composer& composer) {
    composer.registerScene(kAddressInputScene, [] { return std::make_unique<InputPopup>(); });
}

}  // namespace addressInput
