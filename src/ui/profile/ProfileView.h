#pragma once

// "My Profile": the signed-in provider's name, e-mail, phone, service radius, address and
// rating, reloaded from the server at every visit. The radius is changed in the value changer
// (5 to 30 miles), the saved addresses in the address book.

#include <memory>
#include <string>

#include "core/AnswerGuard.h"
#include "engine/composer/Scene.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"
#include "engine/widget/ScrollView.h"
#include "modules/address/AddressModule.h"
#include "ui/common/OfflineBand.h"
#include "ui/common/topbar.h"
#include "ui/profile/FieldsContainer.h"
#include "ui/profile/InputField.h"
#include "ui/profile/ProfileController.h"

class ProfileView : public engine::Scene {
  public:
    static inline const std::string kTitle = "My Profile";

    ProfileView();
    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;

    // The service radius field's tap: the value changer.
    void changeRadius();

    FieldsContainer& fields() const { return *fields_; }
    InputField& field(std::size_t index) const { return *fields_->fields().at(index); }
    engine::Text& rating() const { return *rating_; }
    AddressModule& addresses() { return addresses_; }

    // "4.7" for 4.66: one decimal, half-up.
    static std::string ratingText(double rating);

  private:
    void buildBar();
    void buildFields(double top);
    void wireAddressField();
    void reload();
    void showUser();

    ProfileController controller_;
    AddressModule addresses_;
    std::shared_ptr<ui::TopBar> bar_;
    std::shared_ptr<ui::OfflineBand> band_;
    // The key of the provider's record among the last-known answers.
    static std::string profileKey();
    std::shared_ptr<engine::widget::Button> back_;
    std::shared_ptr<engine::Text> rating_;
    std::shared_ptr<engine::widget::ScrollView> scroll_;
    std::shared_ptr<FieldsContainer> fields_;
    // Answers of an earlier showing change nothing.
    AnswerGuard shown_;
};
