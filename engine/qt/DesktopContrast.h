#pragma once

// The desktop's wish for high contrast, from the XDG desktop portal's settings
// (org.freedesktop.portal.Desktop at /org/freedesktop/portal/desktop, interface
// org.freedesktop.portal.Settings): "contrast" of org.freedesktop.appearance (1 asks for higher
// contrast) and GNOME's "high-contrast" of org.gnome.desktop.a11y.interface, which portals pass
// on. High when either asks for it; no answer when the portal is not on the bus (it is not
// started for this), knows neither key or does not answer within half a second. ReadOne is
// asked first, Read (version 1 portals, each value in a variant twice) when ReadOne is unknown.

#include <QDBusConnection>

#include "engine/runtime/Runtime.h"

namespace engine {

DesktopContrast readDesktopContrast(const QDBusConnection& bus);

}  // namespace engine
