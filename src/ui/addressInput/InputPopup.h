#pragma once

// The address entry overlay: the address form over a dimmed backdrop, for a new address or one
// to edit (then with a delete button). A tap on the backdrop closes it without saving. Opened
// by the address selector through ui::openAddressEntry.

#include <memory>
#include <optional>

#include "engine/composer/Composer.h"
#include "engine/composer/Scene.h"
#include "engine/display/Shapes.h"
#include "ui/addressInput/AddressView.h"
#include "ui/common/AddressSelector/AddressEntry.h"

namespace addressInput {

class InputPopup : public engine::Scene {
  public:
    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;

    AddressView& form() const { return *form_; }
    // The close function handed to the callbacks.
    static void close();

  private:
    void saved(const nlohmann::json& record);
    void deleted();

    std::shared_ptr<engine::RectShape> backdrop_;
    std::shared_ptr<AddressView> form_;
    std::optional<ui::AddressEntryRequest> request_;
};

void registerAddressInput(engine::Composer& composer);

}  // namespace addressInput
