#pragma once

// What the signed-in provider is told wherever they are, from their session:
//  - a change sent from the outbox that the server refused (the order was reassigned,
//    cancelled or finalized meanwhile): one alert naming the order and the change, with the
//    server's message; the change stays in the outbox's list, refused, until dismissed;
//  - a new order of their location that was not there at the previous look: a banner
//    "New order near you: <name>, pickup <window>" that opens it, and a notification of the
//    system's (the desktop's in the window).

#include <string>

#include "models/OrderModel.h"

namespace session {
class UserSession;
}

namespace ui {

void attachSessionNotices(session::UserSession& session);

inline const std::string kRefusedTitle = "Change Refused";
// "Order #12 — Pick-up Complete: <message>".
std::string refusedMessage(const std::string& place, const std::string& change,
                           const std::string& message);
// "New order near you: Ann Lee, pickup Today, Monday 9-11am" (the site's word for an order).
std::string newOrderText(const OrderModel& order);

// The banner shows this long, unless it is tapped first.
inline constexpr double kBannerMs = 8000;

}  // namespace ui
