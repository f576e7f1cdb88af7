#include "app/HighContrast.h"

ContrastChoice chooseContrast(config::Settings::HighContrast setting,
                              const std::function<engine::DesktopContrast()>& askDesktop) {
    using HighContrast = config::Settings::HighContrast;
    if (setting != HighContrast::Auto) {
        const bool on = setting == HighContrast::On;
        return {on, std::string("High contrast: ") + (on ? "on" : "off") +
                        " (the high_contrast setting)"};
    }
    const engine::DesktopContrast asked = askDesktop();
    if (!asked.high)
        return {false, "High contrast: off (high_contrast is auto; no desktop answers: " +
                           asked.from + ")"};
    return {*asked.high, std::string("High contrast: ") + (*asked.high ? "on" : "off") +
                             ", as the desktop asks (" + asked.from + ")"};
}
