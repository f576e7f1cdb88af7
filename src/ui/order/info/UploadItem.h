#pragma once

// A photo on its way to the server, at the top of the notes list: the photo as it will be
// sent, and under it a progress bar with "Uploading 40%", or after a failure "Not sent: " and
// the reason with the buttons "Retry" and "Remove" under it. 460 points tall.

#include <functional>
#include <memory>

#include "engine/display/DisplayObject.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"
#include "ui/order/info/NoteOutbox.h"

namespace ui::info {

class UploadItem : public engine::Group {
  public:
    static std::shared_ptr<UploadItem> create(double width, const NoteOutbox::Photo& photo,
                                              std::function<void()> retry,
                                              std::function<void()> discard);

    void setProgress(double fraction);
    std::uint64_t photoId() const { return id_; }
    double getHeight() const { return 460; }
    const std::shared_ptr<engine::Text>& status() const { return status_; }

    static std::string progressText(double fraction);  // "Uploading 40%"

  private:
    void build(const NoteOutbox::Photo& photo, std::function<void()> retry,
               std::function<void()> discard);
    double width_ = 0;
    std::uint64_t id_ = 0;
    std::shared_ptr<engine::RectShape> bar_;
    std::shared_ptr<engine::Text> status_;
};

}  // namespace ui::info
