/*
 * Turns a set of entries into a column of rows, or into a two-line hint when there is nothing to
 * show. setData drops the old children and builds anew, adding up row heights to place each row
 * and then the footer lines. getHeight reads those same rows, so the owner asks for it after
 * setData. A tap goes from the row to tapped, which picks the callback by the entry's type.
 */
#include "ui/order/ticket/ServicesList.h"

#include <algorithm>

#include "core/UtilsActions.h"
#include "engine/display/Text.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace ticket {

std::shared_ptr<ServicesList> ServicesList::create(double width) {
    auto list = std::make_shared<ServicesList>();
    list->name = "ServicesList";
    list->width_ = width;
    return list;
}

void ServicesList::setData(std::vector<ListEntry> entries, bool finalized, bool rush,
                           const std::map<std::int64_t, std::string>& marks,
                           const std::vector<std::string>& footer) {
    entries_ = std::move(entries);
    Utils::clearGroup(*this);
    // Emptied together with the group, as getHeight adds up rows_ and would still count the rows
    // of the previous data.
    rows_.clear();
    footerHeight_ = 0;
    // A footer alone is enough to skip the hint, so an addition waiting to be sent does not appear
    // under "No services added yet."
    if (entries_.empty() && footer.empty()) {
        auto first = engine::display::newText("No services added yet.", ui::type().noServices);
        first->setColor(ui::palette().text.noServices);
        first->setAnchor(0.5, 0);
        first->setPosition(0, 50);
        insert(first);
        auto second = engine::display::newText("Click the plus button below to add services.",
                                               ui::type().noServicesHint);
        second->setColor(ui::palette().text.noServicesHint);
        second->setAnchor(0.5, 0);
        second->setPosition(0, 100);
        insert(second);
        return;
    }
    double y = 0;
    for (const ListEntry& entry : entries_) {
        // Stays empty for catalogue services and for items without an id, which cannot be looked
        // up in marks.
        std::string mark;
        if (const auto* item = std::get_if<ServiceModel>(&entry); item && item->id())
            if (auto it = marks.find(*item->id()); it != marks.end()) mark = it->second;
        auto row = ServicesListItem::create(
            entry, finalized, rush, width_, [this](const ListEntry& e) { tapped(e); }, mark);
        row->setPosition(0, y);
        insert(row);
        rows_.push_back(row);
        y += row->content_height();
    }
    const double top = y;
    for (const std::string& line : footer) {
        auto t = engine::display::newText(line, ui::type().waitingChange, width_ - 100, 0, "left");
        t->setColor(ui::palette().text.waitingChange);
        t->setAnchor(0, 0);
        t->setPosition(-width_ / 2 + 50, y + 20);
        t->name = "waitingChange";
        insert(t);
        y += t->height() + 20;
    }
    footerHeight_ = footer.empty() ? 0 : y - top + 20;
}

// Rows of 100 and 120 give 220 + 50 = 270. A single row of 100 gives 150, which is raised to 200;
// the hint, having no rows, gets 200 too.
double ServicesList::getHeight() const {
    double total = 0;
    for (const auto& row : rows_) total += row->content_height();
    if (!rows_.empty()) total += rows_.front()->content_height() / 2;
    total += footerHeight_;
    return std::max(total, kMinHeight);
}

void ServicesList::tapped(const ListEntry& entry) const {
    if (const auto* item = std::get_if<ServiceModel>(&entry)) {
        if (callbacks_.onItem) callbacks_.onItem(*item);
    } else if (const auto* service = std::get_if<ServiceOriginModel>(&entry)) {
        if (callbacks_.onService) callbacks_.onService(*service);
    }
}

}  // namespace ticket
