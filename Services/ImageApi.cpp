/*
 * Downloads images into files and puts them into display groups. With useCache, downloadImage
 * first offers the file already on disk and then calls the same callback again when the download
 * ends, so one request can report twice. The put callback holds its group weakly and tests it at
 * each report, so a pending download does not keep a closed group alive.
 */
#include "Services/ImageApi.h"

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"

std::unique_ptr<ImageApi> imageApi;

ImageApi& ImageApi::init() {
    if (!imageApi) imageApi = std::make_unique<ImageApi>();
    return *imageApi;
}

ImageApi::Availability ImageApi::getDefaultAvailabilityCallback() {
    // The pointer is tested first, because the weak reference locks to null once the group is
    // gone.
    return [](const Container& container) { return container && !container->isRemoved(); };
}

ImageApi::Action ImageApi::getDefaultActionCallback() {
    return [](const Container& container, const std::shared_ptr<engine::Image>& image) {
        container->insert(image);
    };
}

ImageApi::PutCallback ImageApi::getImagePutCallback(const Container& container, Action action,
                                                    Availability available) {
    std::weak_ptr<engine::Group> weak = container;
    return [weak, action = std::move(action),
            available = std::move(available)](const nlohmann::json& result) {
        Container target = weak.lock();
        if (!available || !available(target)) {
            engine::log::line("Container unavailable");
            return;
        }
        std::shared_ptr<engine::Image> image;
        // A download's error record has neither key, so it ends at the log line below. So does a
        // name that isSafeName rejects, which is never handed to newImage.
        auto path = result.is_object() ? result.find("path") : result.end();
        auto dir = result.is_object() ? result.find("dir") : result.end();
        if (path != result.end() && path->is_string() && dir != result.end() && dir->is_string() &&
            engine::storage::isSafeName(path->get<std::string>()))
            image = engine::display::newImage(path->get<std::string>(), dir->get<std::string>());
        if (!image) {
            engine::log::line("Can't download image...");
            return;
        }
        if (action) action(target, image);
    };
}

void ImageApi::getImageFromCache(const std::string& fileName, const std::string& dir,
                                 const PutCallback& callback) {
    if (callback) callback({{"dir", dir}, {"path", fileName}});
}

RequestId ImageApi::downloadImage(const std::string& url, const std::string& fileName,
                                  const std::string& dir, bool useCache, PutCallback callback) {
    // Runs inside this call, before the caller has the id, and must come before the callback is
    // moved into the closure below.
    if (useCache) getImageFromCache(fileName, dir, callback);
    return api_.downloadFile(
        url, "GET", fileName, dir, {},
        [callback = std::move(callback)](const nlohmann::json& result, RequestId) {
            // The file was overwritten: read it again, not the old pixels.
            auto path = result.find("path");
            auto folder = result.find("dir");
            if (path != result.end() && folder != result.end()) {
                // "/img" and "/img/" both give "/img/a.png", and an empty folder gives the bare
                // name. The old pixels must be forgotten before the callback runs, as it may load
                // the image at once.
                std::string full = folder->get<std::string>();
                if (!full.empty() && full.back() != '/') full += '/';
                engine::display::forgetCachedImage(full + path->get<std::string>());
            }
            if (callback) callback(result);
        });
}

RequestId ImageApi::downloadImage(const std::string& url, const std::string& fileName,
                                  const std::string& dir, bool useCache,
                                  const Container& container) {
    return downloadImage(url, fileName, dir, useCache,
                         getImagePutCallback(container, getDefaultActionCallback(),
                                             getDefaultAvailabilityCallback()));
}
