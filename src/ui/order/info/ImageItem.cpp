/*
 * Shows one photo of a note: a placeholder first, then the image a RemoteImage brings.
 * downloadImage replaces the earlier RemoteImage and puts the placeholder back; shown then takes
 * the arrived image, hides the placeholder, adds the tap and reports the update. shown can run
 * twice for one download, first with a cached copy and then with the fresh one, so it must cope
 * with a photo already in place.
 */
#include "ui/order/info/ImageItem.h"

#include <cmath>

#include "engine/display/Shapes.h"
#include "ui/common/Palette.h"

namespace ui::info {

engine::GroupRef photoPlaceholder(double width) {
    auto box = engine::Group::create();
    box->name = "photoPlaceholder";
    auto back = engine::display::newRect(width, ImageItem::kHeight);
    back->setAnchor(0, 0);
    back->setFillColor(palette().photoWell);
    box->insert(back);
    if (auto icon = engine::display::newImage("images/add_photo.png")) {
        icon->setPosition(width / 2, ImageItem::kHeight / 2);
        icon->setAlpha(0.5);
        box->insert(icon);
    }
    return box;
}

std::shared_ptr<ImageItem> ImageItem::create(double width, ImageDownloader downloader) {
    auto item = std::make_shared<ImageItem>();
    item->name = "ImageItem";
    item->width_ = width;
    item->downloader_ = std::move(downloader);
    item->placeholder_ = photoPlaceholder(width);
    item->insert(item->placeholder_);
    return item;
}

void ImageItem::downloadImage(const std::string& url) {
    // The old loader leaves the display and the photo is dropped first, so hasPhoto is false again
    // until the new address brings an image.
    if (remote_) remote_->removeSelf();
    photo_.reset();
    placeholder_->setVisible(true);
    remote_ = RemoteImage::create(downloader_);
    remote_->setFrameSize(width_, kHeight);
    remote_->setImageAnchor(0, 0);
    // The download may end after this item is gone; the weak pointer then locks to null and the
    // image is ignored.
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    remote_->setOnShown([weak](const std::shared_ptr<engine::Image>& image, const std::string& file,
                               const std::string& dir) {
        if (auto self = std::static_pointer_cast<ImageItem>(weak.lock()))
            self->shown(image, file, dir);
    });
    insert(remote_);
    remote_->download(url, "jpg");
}

void ImageItem::shown(const std::shared_ptr<engine::Image>& image, const std::string& file,
                      const std::string& dir) {
    // A fresh download lies over the cached copy; only the top one answers taps.
    if (photo_) photo_->setHitTestable(false);
    photo_ = image;
    photo_->name = "note photo";
    photo_->accessName = "Photo";
    file_ = file;
    dir_ = dir;
    placeholder_->setVisible(false);
    image->addTapListener([this, img = image.get()](const engine::TapEvent&) {
        if (!onOpen_) return false;
        // The offset from the anchor to the middle: with anchor 0, 0 a 400 x 300 image gives the
        // local point 200, 150.
        const engine::Point centre = img->localToContent(
            {img->width() * (0.5 - img->anchorX()), img->height() * (0.5 - img->anchorY())});
        const engine::Transform t = img->contentTransform();
        // The length of the transformed x axis is the scale on the screen with the parents' scales
        // included, and it holds for a turned image too.
        onOpen_({file_, dir_, centre.x, centre.y, std::hypot(t.a, t.b)});
        return true;
    });
    if (onUpdate_) onUpdate_();
}

}  // namespace ui::info
