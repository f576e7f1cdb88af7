#pragma once

// Fonts that more than one screen names: the top bar's title and the dashboard tiles' labels,
// which the start-up screen makes ready while the sign-in is answered.
#include "engine/display/Text.h"

namespace ui::fonts {

inline const engine::FontSpec kBarTitle{"SFUIText-Medium", 40};
inline const engine::FontSpec kTileLabel{"system", 35};

}  // namespace ui::fonts
