/*
 * Connects touches and addresses to the native layer. The senders build their address with the
 * encoders of core/Utils.h and pass it to the system, returning its answer, while the touch
 * listeners take what they need from the touched object's userData or drop the keyboard focus.
 */
#include "core/UtilsActions.h"

#include <any>
#include <vector>

#include "core/Utils.h"
#include "engine/native/NativeField.h"
#include "engine/native/System.h"

namespace Utils {

// Takes the first child each time instead of walking by index, since removal shifts the children
// that follow. The loop ends only because removeSelf lowers the count.
void clearGroup(engine::Group& group) {
    while (group.numChildren() > 0) group.child(0)->removeSelf();
}

void setScale(engine::DisplayObject& object, double factor) {
    object.setScale(factor);
}

bool sendEmail(std::string_view, std::string_view address, std::string_view subject,
               std::string_view body) {
    return engine::native::openURL(mailtoAddress(address, subject, body));
}

bool sendSMS(std::string_view number) {
    return engine::native::openURL(smsAddress(number));
}

bool makeCall(std::string_view number) {
    return engine::native::openURL(telAddress(number));
}

}  // namespace Utils

bool openURL(const engine::TouchEvent& event) {
    if (event.phase != engine::TouchPhase::Ended || !event.target) return false;
    const auto& data = event.target->userData;
    if (auto it = data.find("options"); it != data.end()) {
        // The pointer form of any_cast gives null for another stored type instead of throwing, so
        // "options" of the wrong type fall through to "link". The type must match exactly: a const
        // char* link is not found as std::string.
        if (const auto* to = std::any_cast<std::vector<std::string>>(&it->second))
            return engine::native::showSMSPopup(*to, "");
    }
    if (auto it = data.find("link"); it != data.end()) {
        if (const auto* link = std::any_cast<std::string>(&it->second))
            return engine::native::openURL(*link);
    }
    return false;
}

bool kbdown(const engine::TouchEvent&) {
    engine::native::setKeyboardFocus(nullptr);
    return true;
}
