#pragma once

// A group that shows an image loaded from an address, cached on the device and fitted into an
// optional frame. The loading itself is a dependency: by default the app's image facility, or a
// function handed in (tests hand in one that delivers local files).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/LatestOnly.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"

namespace ui {

// Delivers one copy of an image: its file name in a directory (the cached copy, then maybe the
// downloaded one).
using ImageDelivery = std::function<void(const std::string& fileName, const std::string& dir)>;
// url, cache file name, directory, whether the cache may answer, delivery.
using ImageDownloader =
    std::function<void(const std::string& url, const std::string& fileName, const std::string& dir,
                       bool allowCache, ImageDelivery deliver)>;

// The downloader new RemoteImages use; by default the app's image facility (imageApi).
void setDefaultImageDownloader(ImageDownloader downloader);

// Options "frameSize" (width, height; either may be absent) and "anchor" (x, y).
class RemoteImage : public engine::Group {
  public:
    static std::shared_ptr<RemoteImage> create(ImageDownloader downloader = nullptr);

    // Loads the image of url; ext is the cache file's extension ("png", "jpg"). Copies of an
    // earlier download that arrive later are dropped.
    void download(const std::string& url, const std::string& ext);
    // Empties the place; copies of downloads under way are dropped.
    void clear();
    void setFrameSize(std::optional<double> w, std::optional<double> h);
    void setImageAnchor(double ax, double ay);
    // Told of every copy shown (after it is placed and fitted).
    using Shown = std::function<void(const std::shared_ptr<engine::Image>& image,
                                     const std::string& fileName, const std::string& dir)>;
    void setOnShown(Shown shown) { onShown_ = std::move(shown); }

    const engine::GroupRef& content() const { return content_; }
    // First 7 hex digits of the address's SHA-1, a dot and the extension.
    static std::string cacheFileName(const std::string& url, const std::string& ext);

  private:
    void deliver(const std::string& fileName, const std::string& dir);
    ImageDownloader downloader_;
    LatestOnly downloads_;
    engine::GroupRef content_;
    std::optional<double> frameW_, frameH_;
    std::optional<std::pair<double, double>> anchor_;
    Shown onShown_;
};

}  // namespace ui
