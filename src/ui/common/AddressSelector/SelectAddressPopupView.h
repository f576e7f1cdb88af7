#pragma once

// The address book popup: the user's saved addresses to pick one (the tick), add one (the
// plus) or edit or delete one (a row's pencil). Adding and editing open the address entry
// overlay in place of this popup; the module behind the callbacks closes it once the server
// has taken the change.

#include <memory>
#include <vector>

#include "engine/widget/ScrollView.h"
#include "modules/address/AddressUIController.h"
#include "ui/common/AddressSelector/AddressItem.h"
#include "ui/common/PopupView.h"

namespace ui {

class SelectAddressPopupView : public PopupView {
  public:
    static std::shared_ptr<SelectAddressPopupView> create(AddressSelectorRequest request,
                                                          const PopupActions& actions);
    SelectAddressPopupView(AddressSelectorRequest request, PopupActions actions);

    // The tick: the selected address goes to onSelect and the popup closes; nothing without
    // a selected row.
    void tick();
    // The plus: the entry overlay for a new address.
    void plus();
    // A row's pencil: the entry overlay for that address, with its delete button.
    void edit(const AddressItem& row);
    void selectRow(AddressItem* row);

    const std::vector<std::shared_ptr<AddressItem>>& rows() const { return rows_; }
    AddressItem* selected() const { return selected_; }

    static constexpr double kHeight = 730, kHead = 100;

  protected:
    void onShow() override;

  private:
    void build();
    void fill();

    AddressSelectorRequest request_;
    std::shared_ptr<engine::widget::ScrollView> scroll_;
    std::vector<std::shared_ptr<AddressItem>> rows_;
    AddressItem* selected_ = nullptr;
    double panelWidth_ = 0;
};

// Shows the address book in the popup host (the opener the address module is given).
void openAddressSelector(AddressSelectorRequest request);

}  // namespace ui
