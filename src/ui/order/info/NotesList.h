#pragma once

// The "Notes" row of the info tab: a plus button at the top right (add a note), the photos on
// their way to the server, then the order's notes and photos in list order, each with its date.
//
// Layout from a running height of 0: a text note (30 points, #444444, wrapped at the width
// less 130, cut with "..." at 530 points of height) takes its height plus 100; a photo takes
// 300 plus 100 and, when it is the first thing drawn, starts at 70 so that it clears the plus
// button. A text note first starts at the top, beside the plus button.

#include <functional>
#include <memory>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"
#include "models/NoteModel.h"
#include "ui/common/RemoteImage.h"
#include "ui/order/info/ImageItem.h"
#include "ui/order/info/NoteOutbox.h"
#include "ui/order/info/UploadItem.h"

namespace ui::info {

class NotesList : public engine::Group {
  public:
    static std::shared_ptr<NotesList> create(double width, ImageDownloader downloader = nullptr);

    inline static const std::string kEmpty = "No notes found";

    // Draws the notes (or "No notes found") under the plus button.
    void setData(std::vector<NoteModel> list);
    // Shows only the text instead of the notes ("Loading...", an error).
    void showText(const std::string& text);
    void removeAll();
    // The photos on their way (drawn above the notes).
    void setPending(const std::vector<NoteOutbox::Photo>& photos);
    void setPendingProgress(std::uint64_t photo, double fraction);

    // Notes and photos kept in the outbox, waiting to be sent (drawn under the photos on their
    // way), each marked with `state` ("Waiting for connection").
    struct Waiting {
        std::uint64_t id = 0;
        bool photo = false;
        std::string text;  // a note's
        std::string path;  // a photo's file
    };
    void setWaiting(const std::vector<Waiting>& items, const std::string& state);
    inline static const std::string kWaitingForConnection = "Waiting for connection";

    void setAddNoteCallback(std::function<void()> action) { onAdd_ = std::move(action); }
    void setOnUpdateCallback(std::function<void()> action) { onUpdate_ = std::move(action); }
    void setOnOpenPhoto(std::function<void(const PhotoPlace&)> open) { onOpen_ = std::move(open); }
    void setOnRetry(std::function<void(std::uint64_t)> fn) { onRetry_ = std::move(fn); }
    void setOnDiscard(std::function<void(std::uint64_t)> fn) { onDiscard_ = std::move(fn); }

    // The drawn height, at least 40 (the plus button).
    double getHeight() const;
    const std::vector<NoteModel>& items() const { return items_; }
    const std::vector<std::shared_ptr<ImageItem>>& photos() const { return photoItems_; }
    const std::shared_ptr<engine::widget::Button>& plusButton() const { return plus_; }

    static constexpr double kMaxNoteHeight = 530, kFirstPhotoTop = 70;

  private:
    void clearNotes();
    void layout();
    void drawNote(const NoteModel& note, double& y);
    void drawPhoto(const NoteModel& note, double& y);
    void drawDate(const NoteModel& note, double y);
    void changed();

    double width_ = 0;
    ImageDownloader downloader_;
    std::shared_ptr<engine::widget::Button> plus_;
    engine::GroupRef pending_, waiting_, notes_;
    std::vector<std::shared_ptr<UploadItem>> uploadItems_;
    std::vector<NoteModel> items_;
    std::vector<std::shared_ptr<ImageItem>> photoItems_;
    double pendingHeight_ = 0, waitingHeight_ = 0, notesHeight_ = 0;
    bool firstIsPhoto_ = false;
    std::function<void()> onAdd_, onUpdate_;
    std::function<void(const PhotoPlace&)> onOpen_;
    std::function<void(std::uint64_t)> onRetry_, onDiscard_;
};

// Cuts the text object's text, ending it with "...", until it is at most maxHeight tall.
void trimToHeight(engine::Text& text, double maxHeight);

}  // namespace ui::info
