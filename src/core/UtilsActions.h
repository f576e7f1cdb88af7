#pragma once

// The shared helpers that act on the screen or hand an address to the system.

#include <string>
#include <string_view>

#include "engine/display/DisplayObject.h"

namespace Utils {

// Removes the group's children until none is left.
void clearGroup(engine::Group& group);
// Sets both scale factors.
void setScale(engine::DisplayObject& object, double factor);
// Opens "mailto:" + address + "?subject=" + encoded subject + "&body=" + encoded body.
bool sendEmail(std::string_view receiver, std::string_view address, std::string_view subject = "",
               std::string_view body = "");
// Opens "sms:" + encoded number.
bool sendSMS(std::string_view number);
// Opens "tel:" + encoded number.
bool makeCall(std::string_view number);

}  // namespace Utils

// A touch listener for link-like objects: when the touch ends, opens the SMS composer with the
// object's "options" (recipients) when it has them, else the object's "link" address.
bool openURL(const engine::TouchEvent& event);
// Drops the keyboard; handles the event.
bool kbdown(const engine::TouchEvent& event = {});
