/*
 * Loads an image by its address and shows the copies that arrive in a content group. download
 * empties the group, takes a tag from downloads_ and calls the downloader, which may deliver more
 * than once. A copy whose object is gone or whose tag is no longer the latest is dropped; the
 * others go to deliver, which fits, anchors and reports them. Frame size and anchor are read at
 * that point, so changing them leaves an image already in place as it is.
 */
#include "ui/common/RemoteImage.h"

#include "Services/ImageApi.h"
#include "core/Utils.h"
#include "engine/core/Log.h"
#include "engine/display/Image.h"
#include "engine/storage/Paths.h"
#include "ui/common/Options.h"
#include "ui/common/UIBuilder.h"

namespace ui {

namespace {
// The app's image facility: the cached copy first (when allowed), then the download.
void downloadThroughImageApi(const std::string& url, const std::string& fileName,
                             const std::string& dir, bool allowCache, ImageDelivery deliver) {
    if (!imageApi) {
        engine::log::line("RemoteImage: no image facility");
        return;
    }
    imageApi->downloadImage(
        url, fileName, dir, allowCache,
        [deliver = std::move(deliver)](const nlohmann::json& result) {
            // A result counts as a failure unless it is an object with a text path. It is only
            // logged: deliver is not called, so the owner of the image hears nothing and what is
            // on show stays.
            if (!result.is_object() || !result.contains("path") || !result["path"].is_string()) {
                engine::log::line("RemoteImage: download failed");
                return;
            }
            const std::string d = result.value("dir", std::string());
            deliver(result["path"].get<std::string>(), d);
        });
}

// A static inside a function is ready at its first use, however early that comes, and the
// reference returned lets the setter replace it.
ImageDownloader& defaultDownloader() {
    static ImageDownloader d = downloadThroughImageApi;
    return d;
}
}  // namespace

void setDefaultImageDownloader(ImageDownloader downloader) {
    // Reaches only the RemoteImages created afterwards, since create copies the downloader into
    // each object. An empty function here leaves those without one, and their download then just
    // logs.
    defaultDownloader() = std::move(downloader);
}

std::shared_ptr<RemoteImage> RemoteImage::create(ImageDownloader downloader) {
    auto r = std::make_shared<RemoteImage>();
    r->name = "RemoteImage";
    r->downloader_ = downloader ? std::move(downloader) : defaultDownloader();
    r->content_ = engine::Group::create();
    r->content_->name = "content";
    r->insert(r->content_);
    // A plain pointer, because a shared one captured in the object's own option handlers would
    // keep the object alive through itself.
    RemoteImage* self = r.get();
    setOption(*r, "frameSize", [self](const OptionArgs& a) {
        self->setFrameSize(numberArg(a, 0), numberArg(a, 1));
    });
    setOption(*r, "anchor", [self](const OptionArgs& a) {
        self->setImageAnchor(numberArg(a, 0).value_or(0.5), numberArg(a, 1).value_or(0.5));
    });
    return r;
}

std::string RemoteImage::cacheFileName(const std::string& url, const std::string& ext) {
    // The same address and extension give the same name each time, which lets a later download
    // find the cached file: a hash starting "1a2b3c4d" with "png" gives "1a2b3c4.png".
    return getHash(url).substr(0, 7) + "." + ext;
}

void RemoteImage::setFrameSize(std::optional<double> w, std::optional<double> h) {
    frameW_ = w;
    frameH_ = h;
}

void RemoteImage::setImageAnchor(double ax, double ay) {
    anchor_ = std::make_pair(ax, ay);
}

void RemoteImage::clear() {
    content_->removeChildren();
    // Makes the current tag stale, so a copy still on its way cannot fill the emptied place.
    downloads_.drop();
}

void RemoteImage::download(const std::string& url, const std::string& ext) {
    content_->removeChildren();
    // Taken before the downloader is called, since it may deliver before it returns. From here on
    // copies with an earlier tag fail isLatest.
    const LatestOnly::Tag tag = downloads_.begin();
    if (!downloader_) {
        engine::log::line("RemoteImage: no image downloader");
        return;
    }
    std::string dir;
    try {
        dir = engine::storage::directory(engine::storage::Directory::Caches);
    } catch (const std::exception&) {
        dir = "";  // no data root (some tests): the downloader decides
    }
    // The content group may be gone (its screen left) by the time a copy arrives.
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    downloader_(url, cacheFileName(url, ext), dir, true,
                [weak, tag](const std::string& fileName, const std::string& d) {
                    auto self = std::static_pointer_cast<RemoteImage>(weak.lock());
                    // Being alive is not enough: an object taken off the display can still be held
                    // by someone, so both groups are also checked for removal.
                    if (!self || self->isRemoved() || self->content_->isRemoved()) {
                        engine::log::line("RemoteImage: dropped " + fileName + " (gone)");
                        return;
                    }
                    if (!self->downloads_.isLatest(tag)) {
                        engine::log::line("RemoteImage: dropped " + fileName + " (replaced)");
                        return;
                    }
                    self->deliver(fileName, d);
                });
}

void RemoteImage::deliver(const std::string& fileName, const std::string& dir) {
    // A downloaded copy may have replaced the cached file under the same name.
    if (!dir.empty()) engine::display::forgetCachedImage(dir + "/" + fileName);
    auto image = engine::display::newImage(fileName, dir);
    // A file that cannot be made into an image ends here, so onShown_ is not called for it.
    if (!image) {
        engine::log::line("RemoteImage: dropped " + fileName + " (no image)");
        return;
    }
    UIBuilder b;
    b.setRoot(content_).add(image);
    // The frame applies per side: both, width only or height only. With neither set no fitting is
    // done.
    if (frameW_ && frameH_)
        b.fitXY(*frameW_, *frameH_);
    else if (frameW_)
        b.fitX(*frameW_);
    else if (frameH_)
        b.fitY(*frameH_);
    if (anchor_) image->setAnchor(anchor_->first, anchor_->second);
    if (onShown_) onShown_(image, fileName, dir);
}

}  // namespace ui
