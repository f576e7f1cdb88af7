#pragma once

#include <functional>
#include <string>

#include "engine/display/DisplayObject.h"

namespace engine::native {

struct PhotoResult {
    bool completed = false;  // false: the user cancelled (nothing changed)
    std::string path;        // the copy in the destination
};

// Lets the user pick a photo from the library or take one ("library" or "camera"); the chosen
// file is copied to directory/fileName. The result arrives as a later event.
void pickPhoto(const std::string& source, const std::string& directory, const std::string& fileName,
               std::function<void(const PhotoResult&)> done);

// The platform's picker: the path of the chosen file, or "" when cancelled. The window runtime
// installs a file dialog; tests install their own.
using PhotoPicker = std::function<std::string(const std::string& source)>;
void setPhotoPicker(PhotoPicker picker);

// Saves what the object shows as a JPEG file at screen resolution.
bool saveAsJpeg(const DisplayObject& object, const std::string& path, int quality = 90);

// Shows a file with the system's viewer (the window runtime opens it; headless records it).
bool previewFile(const std::string& path);
using FilePreviewer = std::function<bool(const std::string& path)>;
void setFilePreviewer(FilePreviewer previewer);

}  // namespace engine::native
