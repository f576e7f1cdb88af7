#pragma once

// The head of the new-order screen, on a dark grey band: the site's brand icon, the order's
// name, the commercial account (with a city icon) for a commercial customer, the pickup and
// delivery addresses and the map button that opens directions to them.

#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"
#include "models/OrderModel.h"
#include "ui/common/Layout.h"
#include "ui/common/RemoteImage.h"

namespace newOrder {

class OrderHead : public engine::Group, public ui::Measured {
  public:
    static std::shared_ptr<OrderHead> create();

    // Fills the texts, places the map button, resizes the band and tells the parent.
    void setOrderModel(const OrderModel& order);
    // Loads the brand icon from that address (cached as jpg).
    void downloadIcon(const std::string& url);
    // Empties the icon slot (a download under way no longer fills it).
    void clearIcon();
    const std::shared_ptr<ui::RemoteImage>& icon() const { return icon_; }
    double getHeight() const override { return height_; }

    // The directions link the map button opens ("" without a pickup address).
    const std::string& mapLink() const { return mapLink_; }
    void openMap() const;

    const std::shared_ptr<engine::Text>& nameText() const { return name_; }
    const std::shared_ptr<engine::Text>& pickupText() const { return pickup_; }
    const std::shared_ptr<engine::Text>& deliveryText() const { return delivery_; }
    const std::shared_ptr<engine::widget::Button>& mapButton() const { return mapButton_; }

    static constexpr double kIconWidth = 210;

  private:
    void build();
    std::shared_ptr<engine::Text> addLine(const engine::FontSpec& font, const engine::Color& color,
                                          bool wrapped = true);
    double textLeft() const;

    std::shared_ptr<engine::RectShape> band_;
    std::shared_ptr<ui::RemoteImage> icon_;
    std::shared_ptr<engine::Text> name_, commercial_, pickup_, delivery_;
    engine::ObjectRef city_;
    std::shared_ptr<engine::widget::Button> mapButton_;
    std::string mapLink_;
    double height_ = 0;
};

}  // namespace newOrder
