#pragma once

#include "ui/common/UIBuilder.h"

namespace ui {

// The backdrop of the sign-in screens: white, the cover picture, the login gradient at 0.8
// (a tap on it drops the keyboard). The login screen stretches the cover to the screen width
// and twice its height; the password reset screen fits it with its proportions.
enum class CoverFit { Stretch, Fit };
void addLoginBackdrop(UIBuilder& b, CoverFit fit);

}  // namespace ui
