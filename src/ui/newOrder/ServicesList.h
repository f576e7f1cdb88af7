#pragma once

// What each service of the site pays the provider, one row per service: its name and, under it,
// the provider's rate (the rush rate for a rush order). Without services it says "Empty".

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObject.h"
#include "models/ServiceOriginModel.h"

namespace newOrder {

class ServicesListItem : public engine::Group {
  public:
    static std::shared_ptr<ServicesListItem> create(const ServiceOriginModel& service, bool rush);
    // Both texts and 30 points.
    double content_height = 0;
    // Wrap width of both texts.
    static double textWidth();
};

class ServicesList : public engine::Group {
  public:
    static std::shared_ptr<ServicesList> create();

    // Present and not false: rush rates for rows drawn from now on.
    void setRush(const nlohmann::json& value);
    void setData(const std::vector<ServiceOriginModel>& services);
    // Every row's content height plus half the first one's, and at least 60.
    double getHeight() const;
    // Stored; nothing on this screen uses them.
    void setModelCallbacks(nlohmann::json callbacks) { callbacks_ = std::move(callbacks); }

    bool rush() const { return rush_; }
    const std::vector<std::shared_ptr<ServicesListItem>>& rows() const { return rows_; }

    static constexpr double kMinHeight = 60;

  private:
    bool rush_ = false;
    std::vector<std::shared_ptr<ServicesListItem>> rows_;
    engine::ObjectRef empty_;
    nlohmann::json callbacks_;
};

}  // namespace newOrder
