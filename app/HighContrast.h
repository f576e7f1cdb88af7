#pragma once

// Whether the app starts with the high-contrast palette: the high_contrast setting says, and for
// "auto" the desktop does. Where no desktop answers (headless, no session bus, no settings
// portal), "auto" is off. The line says which and why, for the log:
//
//   on         "High contrast: on (the high_contrast setting)"
//   auto       "High contrast: on, as the desktop asks (the settings portal (...contrast 1))"
//   auto       "High contrast: off (high_contrast is auto; no desktop answers: no session bus)"

#include <functional>
#include <string>

#include "config.h"
#include "engine/runtime/Runtime.h"

struct ContrastChoice {
    bool high = false;
    std::string line;
};

// askDesktop is called for "auto" only.
ContrastChoice chooseContrast(config::Settings::HighContrast setting,
                              const std::function<engine::DesktopContrast()>& askDesktop);
