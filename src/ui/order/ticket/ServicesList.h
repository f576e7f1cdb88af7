#pragma once

// A ticket list: the order's items, or the catalogue services not yet on it, stacked one under
// the other in list order. Each model kind has its own tap action.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "ui/order/ticket/ServicesListItem.h"

namespace ticket {

class ServicesList : public engine::Group {
  public:
    // width: of every row; the group's origin is the list's top centre.
    static std::shared_ptr<ServicesList> create(double width);

    // Remembers them and rebuilds every row. marks: lines under the rows of those items (by
    // item id), footer: lines under the last row (changes waiting to be sent).
    void setData(std::vector<ListEntry> entries, bool finalized, bool rush = false,
                 const std::map<std::int64_t, std::string>& marks = {},
                 const std::vector<std::string>& footer = {});
    // One tap action per model kind: "ServiceModel" rows and "ServiceOriginModel" rows.
    struct Callbacks {
        std::function<void(const ServiceModel&)> onItem;
        std::function<void(const ServiceOriginModel&)> onService;
    };
    void setModelCallbacks(Callbacks callbacks) { callbacks_ = std::move(callbacks); }

    // The rows' heights plus half the first row's height; at least kMinHeight.
    double getHeight() const;
    const std::vector<ListEntry>& data() const { return entries_; }
    const std::vector<std::shared_ptr<ServicesListItem>>& rows() const { return rows_; }

    static constexpr double kMinHeight = 200;

  private:
    void tapped(const ListEntry& entry) const;
    double width_ = 800;
    std::vector<ListEntry> entries_;
    std::vector<std::shared_ptr<ServicesListItem>> rows_;
    double footerHeight_ = 0;
    Callbacks callbacks_;
};

}  // namespace ticket
