#pragma once

// Notes and photos on their way to the server, per order, for as long as the order screen
// lives. Nothing the provider wrote or chose is dropped on a failure:
// - a text note keeps its unsent text (NoteRules) until the server has accepted it;
// - each photo is its own file (attachment-N.jpg in the temporary folder), sent on its own and
//   kept, with its error, after a failure until it is sent again (retry) or given up (discard).
//   The file is deleted once the server has it.
//
// One text note per order is under way at a time (the editor's tick is busy meanwhile); photos
// may be under way side by side. Answers arrive through the senders' completions; the listener
// hears of every change with the order it belongs to, so a screen that now shows another order
// can ignore it.
//
// A sender that hands the note or photo to the provider's outbox (a network failure: it will be
// sent later from there) says so with done.kept(): the text is then no longer unsent here, and
// the photo's file here is deleted (the outbox keeps its own copy).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Services/API.h"

namespace ui::info {

class NoteOutbox {
  public:
    using OrderId = std::int64_t;
    struct Done {
        std::function<void(bool ok, const std::string& message)> finish;
        std::function<void()> kept;
        void operator()(bool ok, const std::string& message) const {
            if (finish) finish(ok, message);
        }
    };
    using Progress = std::function<void(double fraction)>;  // 0 to 1
    using TextSender = std::function<void(OrderId, const std::string& text, Done)>;
    using PhotoSender = std::function<void(OrderId, const FileRecord& file, Progress, Done)>;

    enum class State { Sending, Failed };
    struct Photo {
        std::uint64_t id = 0;
        OrderId order = 0;
        FileRecord file;
        State state = State::Sending;
        double progress = 0;  // of the attempt under way
        std::string error;    // of the last failed attempt
    };

    enum class Change {
        TextSent,
        TextFailed,
        PhotoAdded,
        PhotoProgress,
        PhotoSent,
        PhotoFailed,
        PhotoRetried,  // a failed photo is being sent again
        PhotoDiscarded,
        TextKept,  // handed to the provider's outbox
        PhotoKept
    };
    struct Event {
        Change change;
        OrderId order = 0;
        std::string message;  // the failure text
        std::uint64_t photo = 0;
    };
    using Listener = std::function<void(const Event&)>;

    NoteOutbox(TextSender text, PhotoSender photo);
    ~NoteOutbox();
    NoteOutbox(const NoteOutbox&) = delete;
    NoteOutbox& operator=(const NoteOutbox&) = delete;

    void setListener(Listener listener) { listener_ = std::move(listener); }

    // Sends the text as it is. False (nothing sent) while a text note of that order is under
    // way. The caller has checked the text with checkNote.
    bool sendText(OrderId order, const std::string& text);
    bool sendingText(OrderId order) const { return sendingText_.count(order) != 0; }

    // A file name for a new photo that no photo of this run uses.
    static std::string newAttachmentName();
    // Starts sending the file; returns the photo's id.
    std::uint64_t addPhoto(OrderId order, FileRecord file);
    // Sends a failed photo again. False for a photo that is not failed.
    bool retry(std::uint64_t photo);
    // Gives up a failed photo and deletes its file. False for a photo that is not failed.
    bool discard(std::uint64_t photo);
    // The order's photos not yet sent, oldest first.
    std::vector<Photo> photos(OrderId order) const;

    // An unsent text, a text under way, or photos not yet sent.
    bool hasUnsent(OrderId order) const;

  private:
    // The photo being sent under this id; null once it is sent, kept, failed or gone.
    Photo* sending(std::uint64_t id);
    void startPhoto(std::uint64_t id);
    void notify(const Event& event) const;

    TextSender sendText_;
    PhotoSender sendPhoto_;
    Listener listener_;
    std::set<OrderId> sendingText_;
    std::map<std::uint64_t, Photo> photos_;
    std::uint64_t nextPhoto_ = 1;
    // Completions hold this weakly: an answer after the outbox is gone does nothing.
    std::shared_ptr<NoteOutbox*> self_;
};

}  // namespace ui::info
