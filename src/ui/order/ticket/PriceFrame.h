#pragma once

// A rounded box with a title above and an amount below: "$--.--" until an amount is set.

#include <memory>
#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Text.h"

namespace ticket {

class PriceFrame : public engine::Group {
  public:
    static std::shared_ptr<PriceFrame> create(const std::string& title);
    // The server's amount, written in whole cents; nothing shows "$--.--".
    void setPrice(std::optional<double> amount);
    const std::shared_ptr<engine::Text>& priceText() const { return price_; }

    static constexpr double kWidth = 420, kHeight = 170;

  private:
    void build(const std::string& title);
    std::shared_ptr<engine::Text> price_;
};

}  // namespace ticket
