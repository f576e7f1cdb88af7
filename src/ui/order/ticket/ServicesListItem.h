#pragma once

// One row of a ticket list: an item of the order (with the provider's pay and an edit button)
// or a catalogue service (with its rate and a plus button); a tap on the row's texts does what
// the button does. A closed order's rows have no button, no tap and wider texts.

#include <functional>
#include <memory>
#include <variant>

#include "engine/display/DisplayObject.h"
#include "engine/display/Text.h"
#include "models/ServiceModel.h"
#include "models/ServiceOriginModel.h"

namespace ticket {

using ListEntry = std::variant<ServiceModel, ServiceOriginModel>;
using EntryAction = std::function<void(const ListEntry& entry)>;

class ServicesListItem : public engine::Group {
  public:
    // width: the row's width; the group's origin is the row's top centre.
    // mark: a line under the texts, for an item whose change waits to be sent ("" for none).
    static std::shared_ptr<ServicesListItem> create(const ListEntry& entry, bool finalized,
                                                    bool rush, double width, EntryAction onTap,
                                                    const std::string& mark = "");

    // The height its texts and their gaps take.
    double content_height() const { return height_; }
    const ListEntry& entry() const { return entry_; }

    static constexpr double kWrapWithButton = 550, kWrapWithout = 700;

  private:
    explicit ServicesListItem(ListEntry entry) : entry_(std::move(entry)) {}
    void build(bool finalized, bool rush, double width, EntryAction onTap, const std::string& mark);
    double addLine(const std::string& text, const engine::FontSpec& font,
                   const engine::Color& color, double top, double left, double wrap);
    ListEntry entry_;
    double height_ = 0;
};

}  // namespace ticket
