#include "engine/display/Image.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <unordered_map>

#include "engine/display/ImageData.h"

namespace engine {

Image::Image(std::shared_ptr<const ImageData> data, std::string path)
    : DisplayObject(Kind::Image), data_(std::move(data)), path_(std::move(path)) {
    width_ = data_->pixels.width() / data_->factor;
    height_ = data_->pixels.height() / data_->factor;
}

void Image::setTint(std::optional<Color> tint) {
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
// Decoded pictures by file, so screens that show the same picture again do not read it again.
// A file that changed on disk (a fresh download) is read anew, and the least recently used
// pictures go once the cache holds more than its budget (objects on screen keep theirs).
struct CacheEntry {
    std::shared_ptr<const ImageData> data;
    QDateTime modified;
    qint64 fileSize = 0;
    std::uint64_t lastUse = 0;
};
struct Cache {
    std::unordered_map<std::string, CacheEntry> entries;
    std::size_t bytes = 0;
    std::uint64_t clock = 0;
    static constexpr std::size_t kBudget = 48u << 20;
};
Cache& cache() {
    static Cache c;
    return c;
}

std::size_t bytesOf(const ImageData& d) {
    return static_cast<std::size_t>(d.pixels.sizeInBytes());
}

void evictOverBudget() {
    Cache& c = cache();
    while (c.bytes > Cache::kBudget && c.entries.size() > 1) {
        auto oldest = c.entries.begin();
        for (auto it = c.entries.begin(); it != c.entries.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        c.bytes -= bytesOf(*oldest->second.data);
        c.entries.erase(oldest);
    }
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
    Cache& c = cache();
    const QFileInfo info(QString::fromStdString(full));
    auto it = c.entries.find(full);
    if (it != c.entries.end()) {
        if (it->second.modified == info.lastModified() && it->second.fileSize == info.size()) {
            it->second.lastUse = ++c.clock;
            return it->second.data;
        }
        c.bytes -= bytesOf(*it->second.data);
        c.entries.erase(it);
    }
    QImageReader reader(QString::fromStdString(full));
    QImage img = reader.read();
    if (img.isNull()) return nullptr;
    auto data = std::make_shared<ImageData>();
    data->pixels = img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    data->factor = factor;
    c.entries[full] = {data, info.lastModified(), info.size(), ++c.clock};
    c.bytes += bytesOf(*data);
    evictOverBudget();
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
    Cache& c = cache();
    auto it = c.entries.find(fullPath);
    if (it == c.entries.end()) return;
    c.bytes -= bytesOf(*it->second.data);
    c.entries.erase(it);
}

}  // namespace display
}  // namespace engine
