/*
 * Shows the general alert for every message, after at most one special alert picked by the extra
 * data; "discount" wins when both keys are present.
 */
#include "core/Push.h"

#include "core/NumberText.h"
#include "engine/native/Alerts.h"

void DidReceiveRemoteNotification(const std::string& message, const nlohmann::json& extra) {
    if (extra.is_object()) {
        if (extra.contains("discount")) {
            engine::native::showAlert("Discount!", message, {"OK"});
        } else if (extra.contains("actionSelected")) {
            const auto& id = extra["actionSelected"];
            // Text is taken as it is because dump would put quotes around it; numberToText writes
            // 3.0 as "3".
            const std::string text = id.is_string()   ? id.get<std::string>()
                                     : id.is_number() ? numberToText(id.get<double>())
                                                      : id.dump();
            engine::native::showAlert("Button Pressed!", "ButtonID:" + text, {"OK"});
        }
    }
    engine::native::showAlert("Laundry Update", message, {"OK"});
}
