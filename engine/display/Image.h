#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"

class QImage;

namespace engine {

namespace picture {
struct File;
}

// An image from a file. Its size is the file's pixel size divided by the variant's factor, so
// "x.png" and its "x@2x.png" variant show at the same size. Its pixels are decoded when it is
// first drawn, at the size it is drawn (engine/display/Picture.h).
class Image : public DisplayObject {
  public:
    Image(std::shared_ptr<const picture::File> file, std::string path);
    const std::string& path() const { return path_; }
    const picture::File& file() const { return *file_; }
    double factor() const;
    // The part of the file shown, in the file's pixels; the whole file unless cropped.
    Rect sourceRect() const;
    // Shows only a part of the file (in the file's pixels, cut to the file), at that part's
    // size: a tall cover cut to the screen holds only the pixels seen. An empty part shows the
    // whole file again.
    void setCrop(const Rect& part);
    // The pixels shown, at width x height pixels (the part's own size when 0); decoded now
    // unless an object showing the same already holds them. Null when they cannot be decoded.
    std::shared_ptr<const QImage> pixels(int width = 0, int height = 0) const;
    // A colour the pixels are multiplied with (a white picture takes the colour); none draws
    // the file as it is.
    const std::optional<Color>& tint() const { return tint_; }
    void setTint(std::optional<Color> tint);

  private:
    std::shared_ptr<const picture::File> file_;
    Rect crop_;  // empty: the whole file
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
