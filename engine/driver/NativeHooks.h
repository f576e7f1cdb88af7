#pragma once

#include "engine/driver/Driver.h"

namespace engine {

// The driver's view of the engine's native text fields and alerts: typing, submitting,
// pressing alert buttons, the alert title and the text they show. Every driver starts with it.
DriverNativeHooks nativeViewHooks();

}  // namespace engine
