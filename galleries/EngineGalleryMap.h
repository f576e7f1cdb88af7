#pragma once

#include "engine/composer/Composer.h"

namespace engine::gallery {

// The gallery's map page: a map view over the demo town with a marker, panned and zoomed by
// touch, and a popup that the map hides for (native views float above every display object).
// Registered as "gallery.map" (and its popup as "gallery.map.popup").
void registerGalleryMap(Composer& composer);

}  // namespace engine::gallery
