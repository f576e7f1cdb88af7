#pragma once

// A showcase of the toolkit on three pages (buttons, forms, lists and popups), for looking at
// every shared element in the window and in screenshots. Registered as "toolkit.gallery"
// together with the popup host. Scene parameter "page" (0 to 2) picks the page shown first.

#include "engine/composer/Composer.h"

namespace ui {

inline const char* const kToolkitGalleryScene = "toolkit.gallery";

void registerToolkitGallery(engine::Composer& composer);
// Opens the gallery's free-text popup or date picker (the buttons on its last page do the same).
void openGalleryTextPopup();
void openGalleryDatePopup();

}  // namespace ui
