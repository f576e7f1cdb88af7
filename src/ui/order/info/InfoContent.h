#pragma once

// What the info tab shows of an order, as texts and flags: the head bar's lines, the contact
// links, the rating and the rows. The tab draws these; the rules live here.
//
// Example: an open order of a site with both flags set gives the rows pickup ([TIME1], with a
// pencil), delivery ([TIME2], with a pencil and the rush icon for a rush order),
// laundry_preferences, client_info, type and promo, then notes_list. At status 5 and above
// neither window has a pencil.

#include <optional>
#include <string>
#include <vector>

#include "models/OrderModel.h"

namespace ui::info {

// The site's wording and switches (getLanguage).
struct SiteWords {
    std::string time1 = "Pickup";
    std::string time2 = "Delivery";
    bool twoEvents = true;
    bool payments = true;
    static SiteWords current();
};

struct InfoRow {
    std::string tag;
    std::string title;
    std::string text;
    bool editable = false;    // a pencil that changes the time
    std::string bottomImage;  // under the text, or ""
};

inline const std::string kRushIcon = "images/rush_icon.png";

// The rows above the notes, in order.
std::vector<InfoRow> infoRows(const OrderModel& order, const SiteWords& words);
// Open: the status number is below max_status_num (an unknown status counts as open, so the
// provider can still move the times the server allows).
bool isOpen(const OrderModel& order);

// "Pickup: " and the pickup address ("" without one); "Delivery: " and the delivery address,
// nothing when the order has none.
std::string pickupLine(const OrderModel& order);
std::optional<std::string> deliveryLine(const OrderModel& order);

struct ContactLinks {
    std::string call;                       // "tel:" and the client's number
    std::string sms;                        // "sms:" and the client's number
    std::optional<std::string> directions;  // nothing without a pickup address
};
ContactLinks contactLinks(const OrderModel& order);

// The client's rating: rated when driver_rating is above 0; the stars on are its whole part
// (at most 5).
struct Rating {
    bool rated = false;
    int stars = 0;
};
Rating rating(const OrderModel& order);

}  // namespace ui::info
