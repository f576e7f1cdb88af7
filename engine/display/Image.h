#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"

namespace engine {

struct ImageData;  // pixels, owned by the image cache

// An image from a file. Its size is the file's pixel size divided by the variant's factor, so
// "x.png" and its "x@2x.png" variant show at the same size.
class Image : public DisplayObject {
  public:
    Image(std::shared_ptr<const ImageData> data, std::string path);
    const std::string& path() const { return path_; }
    const ImageData* data() const { return data_.get(); }
    // A colour the pixels are multiplied with (a white picture takes the colour); none draws
    // the file as it is.
    const std::optional<Color>& tint() const { return tint_; }
    void setTint(std::optional<Color> tint);

  private:
    std::shared_ptr<const ImageData> data_;
    std::optional<Color> tint_;
    std::string path_;
};

namespace display {
// Base directory for relative image paths (the resource directory by default).
void setImageBaseDirectory(const std::string& dir);
const std::string& imageBaseDirectory();
// Scale factor that picks "@2x" (>= 2) or "@3x" (>= 3) variants.
void setImageScaleFactor(double factor);
// Nothing when the file is missing or is no image.
std::shared_ptr<Image> newImage(const std::string& path, const std::string& baseDir = "");
// Reads the image file again on its next use (after a download overwrote it).
void forgetCachedImage(const std::string& fullPath);
}  // namespace display

}  // namespace engine
