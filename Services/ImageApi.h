#pragma once

// Downloads images into local files and puts them into display containers: a copy already on
// disk is shown at once (when asked), the fresh download when it arrives, and nothing goes into
// a container that has left the screen meanwhile.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Services/API.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"

class ImageApi {
  public:
    using Container = std::shared_ptr<engine::Group>;
    using Availability = std::function<bool(const Container&)>;
    using Action = std::function<void(const Container&, const std::shared_ptr<engine::Image>&)>;
    // Receives a record with `dir` (absolute directory) and `path` (file name), or a download
    // error record without them.
    using PutCallback = std::function<void(const nlohmann::json& result)>;

    static ImageApi& init();
    ImageApi() = default;

    API& api() { return api_; }

    // The container is still there and not removed from the display.
    static Availability getDefaultAvailabilityCallback();
    // Inserts the image as the container's top child.
    static Action getDefaultActionCallback();
    // Shows the file of a result record in the container; logs "Container unavailable" or
    // "Can't download image..." instead when it cannot. Holds the container weakly.
    static PutCallback getImagePutCallback(const Container& container, Action action,
                                           Availability available);
    // Calls back at once with {dir, path}.
    static void getImageFromCache(const std::string& fileName, const std::string& dir,
                                  const PutCallback& callback);

    // Downloads url (GET) into dir/fileName, overwriting it, and hands the result to the
    // callback; with useCache the file already on disk is handed over first.
    RequestId downloadImage(const std::string& url, const std::string& fileName,
                            const std::string& dir, bool useCache, PutCallback callback);
    RequestId downloadImage(const std::string& url, const std::string& fileName,
                            const std::string& dir, bool useCache, const Container& container);

  private:
    API api_;
};

extern std::unique_ptr<ImageApi> imageApi;
