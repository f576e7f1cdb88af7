#pragma once

// The dark band at the top of the info tab: the brand logo of the order's site at the left
// (fitted into 150 x 150, ending at the left pivot) and, from the right pivot, the order's name
// and its pickup and delivery addresses. At least 220 points tall, growing with its texts; its
// origin is the band's top centre.

#include <functional>
#include <memory>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "models/OrderModel.h"

namespace ui::info {

class HeadBar : public engine::Group {
  public:
    using Container = std::shared_ptr<engine::Group>;
    using Place = std::function<void(const Container&, const std::shared_ptr<engine::Image>&)>;
    // Loads the logo of a customer's site into the container (the order controller's).
    using LogoLoader = std::function<void(const CustomerModel&, const Container&, Place)>;

    static std::shared_ptr<HeadBar> create(LogoLoader logos, double leftPivot, double rightPivot);

    void show(const OrderModel& order);
    double getHeight() const;

    const Container& logo() const { return logo_; }
    const std::vector<std::shared_ptr<engine::Text>>& lines() const { return lines_; }

    static constexpr double kMinHeight = 220, kLogoBox = 150, kWrap = 500;

  private:
    void addLine(const std::string& text, const engine::FontSpec& font, const engine::Color& color,
                 double& y);

    LogoLoader logos_;
    double leftPivot_ = 0, rightPivot_ = 0;
    std::shared_ptr<engine::RectShape> band_;
    Container logo_;
    std::vector<std::shared_ptr<engine::Text>> lines_;
    double height_ = kMinHeight;
};

}  // namespace ui::info
