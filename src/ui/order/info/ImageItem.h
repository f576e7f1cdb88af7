#pragma once

// A photo note's thumbnail: a light grey placeholder with the add-photo icon until the photo
// arrives, then the photo fitted into the width by 300 points at the top left. A tap on an
// arrived photo calls the open action with its file and where it is on the screen; the
// placeholder does not react.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "ui/common/RemoteImage.h"

namespace ui::info {

// The photo's file and its place on the screen (content coordinates of its centre, scale).
struct PhotoPlace {
    std::string path, dir;
    double x = 0, y = 0, scale = 1;
};

class ImageItem : public engine::Group {
  public:
    static std::shared_ptr<ImageItem> create(double width, ImageDownloader downloader = nullptr);

    // The cached copy at once when there is one ("<7 hex of SHA-1>.jpg" in the caches
    // folder), the download when it ends.
    void downloadImage(const std::string& url);
    double getHeight() const { return kHeight; }
    void setOnUpdateCallback(std::function<void()> action) { onUpdate_ = std::move(action); }
    void setOnOpen(std::function<void(const PhotoPlace&)> open) { onOpen_ = std::move(open); }

    bool hasPhoto() const { return photo_ != nullptr; }
    const engine::GroupRef& placeholder() const { return placeholder_; }

    static constexpr double kHeight = 300;

  private:
    void shown(const std::shared_ptr<engine::Image>& image, const std::string& file,
               const std::string& dir);
    double width_ = 0;
    ImageDownloader downloader_;
    engine::GroupRef placeholder_;
    std::shared_ptr<RemoteImage> remote_;
    std::shared_ptr<engine::Image> photo_;
    std::string file_, dir_;
    std::function<void()> onUpdate_;
    std::function<void(const PhotoPlace&)> onOpen_;
};

// A placeholder box of the width by 300 with the add-photo icon at half opacity.
engine::GroupRef photoPlaceholder(double width);

}  // namespace ui::info
