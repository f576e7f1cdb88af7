/*
 * Builds image objects on opened picture files and picks which file variant to open. newImage()
 * joins the path to a base directory, tries the variants that the scale factor allows and hands
 * the file to an Image. The Image keeps the crop in whole file pixels, derives its shown size from
 * it and passes it on when pixels are asked for.
 */
#include "engine/display/Image.h"

#include <cmath>

#include "engine/display/Picture.h"

namespace engine {

// The file must not be null: its size is read here, through file_ because the parameter has been
// moved from.
Image::Image(std::shared_ptr<const picture::File> file, std::string path)
    : DisplayObject(Kind::Image), file_(std::move(file)), path_(std::move(path)) {
    width_ = file_->size.width() / file_->factor;
    height_ = file_->size.height() / file_->factor;
}

double Image::factor() const {
    return file_->factor;
}

namespace {
QRect toQRect(const Rect& r) {
    return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
            static_cast<int>(std::lround(r.w)), static_cast<int>(std::lround(r.h))};
}
}  // namespace

Rect Image::sourceRect() const {
    if (!crop_.empty()) return crop_;
    return {0, 0, static_cast<double>(file_->size.width()),
            static_cast<double>(file_->size.height())};
}

void Image::setCrop(const Rect& part) {
    const QRect whole(QPoint(0, 0), file_->size);
    // Rounded first, then cut: in a 1080 x 2700 file, {0, 390, 1080, 2400} becomes 2310 high,
    // shown at 540 x 1155 when the factor is 2.
    const QRect cut = part.empty() ? QRect() : toQRect(part).intersected(whole);
    const Rect crop{static_cast<double>(cut.x()), static_cast<double>(cut.y()),
                    static_cast<double>(cut.width()), static_cast<double>(cut.height())};
    // Compared after rounding and cutting, so a part that comes to the same pixels invalidates
    // nothing.
    if (crop.x == crop_.x && crop.y == crop_.y && crop.w == crop_.w && crop.h == crop_.h) return;
    crop_ = crop;
    const Rect shown = sourceRect();
    setSize(shown.w / file_->factor, shown.h / file_->factor);
    invalidateRenderCache();
}

std::shared_ptr<const QImage> Image::pixels(int width, int height) const {
    return picture::pixels(*file_, QSize(width, height), crop_.empty() ? QRect() : toQRect(crop_));
}

void Image::setTint(std::optional<Color> tint) {
    if (tint_ == tint) return;
    tint_ = tint;
    invalidateRenderCache();
}

namespace display {

namespace {
std::string& baseDir() {
    static std::string dir = ".";
    return dir;
}
double& scaleFactor() {
    static double f = 1;
    return f;
}
std::string join(const std::string& dir, const std::string& path) {
    // An absolute path ignores the directory.
    if (path.empty() || path[0] == '/' || dir.empty()) return path;
    return dir.back() == '/' ? dir + path : dir + "/" + path;
}

// "a/b.png" with suffix "@2x" gives "a/b@2x.png".
std::string withSuffix(const std::string& path, const std::string& suffix) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    // A dot before the last slash belongs to a directory: "a.b/c" gives "a.b/c@2x".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

}  // namespace

void setImageBaseDirectory(const std::string& dir) {
    baseDir() = dir;
}
const std::string& imageBaseDirectory() {
    return baseDir();
}
void setImageScaleFactor(double factor) {
    scaleFactor() = factor;
}

std::shared_ptr<Image> newImage(const std::string& path, const std::string& dir) {
    if (path.empty()) return nullptr;
    const std::string full = join(dir.empty() ? baseDir() : dir, path);
    // Prefer the sharper variant the screen can use.
    const double f = scaleFactor();
    // Sharpest first: a scale of 3 tries "@3x", "@2x", then the plain file, while 2.5 starts at
    // "@2x". The Image gets the path as asked, without suffix or directory.
    for (auto [suffix, factor] : {std::pair{"@3x", 3.0}, std::pair{"@2x", 2.0}}) {
        if (f < factor) continue;
        if (auto file = picture::open(withSuffix(full, suffix), factor))
            return std::make_shared<Image>(file, path);
    }
    auto file = picture::open(full, 1);
    if (!file) return nullptr;
    return std::make_shared<Image>(file, path);
}

void forgetCachedImage(const std::string& fullPath) {
    // Files are cached under the path opened, so a variant must be named with its suffix. Images
    // already made keep the file they hold.
    picture::forget(fullPath);
}

}  // namespace display
}  // namespace engine
