#pragma once

#include "engine/composer/Composer.h"

namespace engine::gallery {

// A developer scene that shows what the engine draws and how it reacts: shapes, gradients,
// texts, images, tweens, touches, taps and a modal overlay. Registered as "gallery" (and its
// overlay as "gallery.overlay").
void registerGallery(Composer& composer);

}  // namespace engine::gallery
