#pragma once

// Stands in for a tab whose content is not built yet: the order's number and status under the
// tab's name, so the screen can be opened, switched and tested.

#include <string>

#include "ui/order/OrderTab.h"

namespace order {

class PlaceholderTab : public OrderTab {
  public:
    explicit PlaceholderTab(std::string tabName);
    void show(const OrderRef& order, const std::shared_ptr<engine::widget::ScrollView>& scroll,
              const ModelSetter& setModel) override;

    // How many times show ran (tests).
    int shownCount() const { return shown_; }
    const OrderRef& shownModel() const { return model_; }

  private:
    std::string tabName_;
    OrderRef model_;
    int shown_ = 0;
};

// A factory for OrderTabs that makes a placeholder with that name.
TabFactory placeholderTab(const std::string& tabName);

}  // namespace order
