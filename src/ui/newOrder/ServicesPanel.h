#pragma once

// The provider's rates for an order's site, loaded for the order: a spinner while the list is
// asked for, the list, or the failure message in red with a refresh button that asks again.
// It sits in a RowsContainer row and tells that container whenever its height changes.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"
#include "models/OrderModel.h"
#include "ui/common/Layout.h"
#include "ui/newOrder/ServicesList.h"

class OrderController;

namespace newOrder {

class ServicesPanel : public engine::Group, public ui::Measured {
  public:
    static std::shared_ptr<ServicesPanel> create(OrderController& controller);
    explicit ServicesPanel(OrderController& controller) : controller_(controller) {}

    // A value present and not false selects the rush rates.
    void setRush(const nlohmann::json& value);
    // Empties the list, shows the spinner and asks for the order's services. An answer for an
    // earlier load is dropped.
    void loadServices(const OrderModel& order);
    void setOnServicesLoadedCallback(std::function<void()> action) {
        onLoaded_ = std::move(action);
    }
    // The list's height, and the failure message's and refresh button's while they show.
    double getHeight() const override;
    // Tells the rows container that holds the panel its height.
    void signalUpdate();

    ServicesList* list() const { return list_.get(); }
    bool loading() const { return spinner_ != nullptr; }
    const std::shared_ptr<engine::Text>& errorText() const { return error_; }
    const std::shared_ptr<engine::widget::Button>& refreshButton() const { return refresh_; }

  private:
    void build();
    void onLoaded(std::uint64_t load, std::vector<ServiceOriginModel> services);
    void onFailed(std::uint64_t load, const std::string& message);
    void removeSpinner();

    OrderController& controller_;
    std::optional<OrderModel> order_;
    std::shared_ptr<ServicesList> list_;
    engine::GroupRef loaderSlot_, buttonSlot_;
    std::shared_ptr<engine::Image> spinner_;
    std::shared_ptr<engine::widget::Button> refresh_;
    std::shared_ptr<engine::Text> error_;
    std::function<void()> onLoaded_;
    std::uint64_t load_ = 0;
};

}  // namespace newOrder
