#include "engine/display/Image.h"

#include <QFileInfo>
#include <QImageReader>
#include <unordered_map>

#include "engine/render/ImageData.h"

namespace engine {

Image::Image(std::shared_ptr<const ImageData> data, std::string path)
    : DisplayObject(Kind::Image), data_(std::move(data)), path_(std::move(path)) {
    width_ = data_->pixels.width() / data_->factor;
    height_ = data_->pixels.height() / data_->factor;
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
std::unordered_map<std::string, std::shared_ptr<const ImageData>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const ImageData>> c;
    return c;
}

std::string join(const std::string& dir, const std::string& path) {
    if (path.empty() || path[0] == '/' || dir.empty()) return path;
    return dir.back() == '/' ? dir + path : dir + "/" + path;
}

// "a/b.png" with suffix "@2x" gives "a/b@2x.png".
std::string withSuffix(const std::string& path, const std::string& suffix) {
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

std::shared_ptr<const ImageData> load(const std::string& full, double factor) {
    auto it = cache().find(full);
    if (it != cache().end()) return it->second;
    QImageReader reader(QString::fromStdString(full));
    QImage img = reader.read();
    if (img.isNull()) return nullptr;
    auto data = std::make_shared<ImageData>();
    data->pixels = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    data->factor = factor;
    cache().emplace(full, data);
    return data;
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
    for (auto [suffix, factor] : {std::pair{"@3x", 3.0}, std::pair{"@2x", 2.0}}) {
        if (f < factor) continue;
        const std::string variant = withSuffix(full, suffix);
        if (QFileInfo::exists(QString::fromStdString(variant)))
            if (auto d = load(variant, factor)) return std::make_shared<Image>(d, path);
    }
    if (!QFileInfo(QString::fromStdString(full)).isFile()) return nullptr;
    auto d = load(full, 1);
    if (!d) return nullptr;
    return std::make_shared<Image>(d, path);
}

void forgetCachedImage(const std::string& fullPath) {
    cache().erase(fullPath);
}

}  // namespace display
}  // namespace engine
