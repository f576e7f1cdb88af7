#pragma once

// Private to the engine: turns the app's font names into Qt fonts.
#include <QFont>

#include "engine/display/Text.h"

namespace engine {

QFont toQFont(const FontSpec& wanted);

}  // namespace engine
