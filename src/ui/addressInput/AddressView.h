#pragma once

// The address form of the entry overlay: name, street, unit, city, state and zip code, and the
// default switch. The tick saves, refusing a form without street, city or zip code, or with a
// state that is not a two-letter abbreviation, before anything is sent; the delete button asks
// first.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObject.h"
#include "engine/native/NativeField.h"
#include "engine/widget/Button.h"
#include "engine/widget/Switch.h"

namespace addressInput {

class AddressView : public engine::Group {
  public:
    using SaveAction = std::function<void(const nlohmann::json& record)>;
    using DeleteAction = std::function<void()>;

    static std::shared_ptr<AddressView> create(SaveAction save, DeleteAction remove);
    AddressView(SaveAction save, DeleteAction remove);

    // Shows the form, with the delete button only when deleting is offered.
    void show(bool canDelete);
    // Fills the fields from a raw record (server keys); empty where it has nothing.
    void fill(const nlohmann::json& record);
    // The record the fields make now: address, address2, city, state, zipcode, name (trimmed),
    // id (the kept one, absent for a new address) and is_default.
    nlohmann::json record() const;
    // What is wrong with the record, or nothing when it may be sent.
    static std::optional<std::string> problemOf(const nlohmann::json& record);

    // The tick and the delete button.
    void save();
    void askDelete();
    // Shows or hides the native fields (they float above everything).
    void setFieldsVisible(bool visible);

    // The six text fields in form order (the seventh input is the switch).
    const std::vector<std::shared_ptr<engine::NativeField>>& fields() const { return fields_; }
    engine::widget::OnOffSwitch& defaultSwitch() const { return *switch_; }
    bool deleteShown() const { return delete_ && delete_->isVisible(); }
    const nlohmann::json& id() const { return id_; }

    static inline const std::string kMissingText =
        "Please enter the street address, city and zip code before saving.";
    static inline const std::string kStateText =
        "Please enter your two character state abbreviation before saving.";

  private:
    void build();
    void buildHead(double top, double width);
    void buildFields(double top);

    SaveAction saveAction_;
    DeleteAction deleteAction_;
    std::vector<std::shared_ptr<engine::NativeField>> fields_;
    std::shared_ptr<engine::widget::OnOffSwitch> switch_;
    std::shared_ptr<engine::widget::Button> tick_, delete_;
    nlohmann::json id_;
};

}  // namespace addressInput
