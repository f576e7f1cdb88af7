/*
 * Hands text notes and photos to the two senders given at construction and turns their answers
 * into state changes that the listener is told of. A photo stays in photos_, keyed by a rising id,
 * until it is sent, kept elsewhere or discarded. A text is only marked here as under way; its
 * wording lives with the unsent notes of NoteRules. State changes before a sender or the listener
 * is called, so a sender may answer at once and the listener sees the new state.
 */
#include "ui/order/info/NoteOutbox.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "ui/order/info/NoteRules.h"

namespace ui::info {

namespace {

// Unsent texts are filed under the decimal order number, 42 as "42"; the editor has to use the
// same string, or its text is not found here.
std::string key(NoteOutbox::OrderId order) {
    return std::to_string(order);
}

// The error_code overload keeps a file that is missing or cannot be deleted from throwing, so the
// caller goes on to erase the photo and notify.
void removeFile(const FileRecord& file) {
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(file.dir) / file.path, ignored);
}

}  // namespace

NoteOutbox::NoteOutbox(TextSender text, PhotoSender photo)
    : sendText_(std::move(text)),
      sendPhoto_(std::move(photo)),
      self_(std::make_shared<NoteOutbox*>(this)) {}

NoteOutbox::~NoteOutbox() = default;

void NoteOutbox::notify(const Event& event) const {
    if (listener_) listener_(event);
}

bool NoteOutbox::sendText(OrderId order, const std::string& text) {
    if (sendingText(order)) return false;
    // Marked before the sender runs, since a sender that answers at once erases the mark from
    // within the call.
    sendingText_.insert(order);
    std::weak_ptr<NoteOutbox*> weak = self_;
    Done done;
    done.finish = [weak, order, text](bool ok, const std::string& message) {
        auto self = weak.lock();
        if (!self) return;
        NoteOutbox& box = **self;
        box.sendingText_.erase(order);
        // A text typed meanwhile is a new note and stays unsent.
        if (ok && unsentNote(key(order)) == text) clearUnsentNote(key(order));
        box.notify({ok ? Change::TextSent : Change::TextFailed, order, ok ? "" : message, 0});
    };
    done.kept = [weak, order, text] {
        auto self = weak.lock();
        if (!self) return;
        NoteOutbox& box = **self;
        box.sendingText_.erase(order);
        if (unsentNote(key(order)) == text) clearUnsentNote(key(order));
        box.notify({Change::TextKept, order, "", 0});
    };
    sendText_(order, text, std::move(done));
    return true;
}

std::string NoteOutbox::newAttachmentName() {
    static std::uint64_t next = 0;
    return "attachment-" + std::to_string(++next) + ".jpg";
}

// PhotoAdded goes out before the sending starts, so the listener knows the id before any progress
// or result for it arrives.
std::uint64_t NoteOutbox::addPhoto(OrderId order, FileRecord file) {
    const std::uint64_t id = nextPhoto_++;
    photos_[id] = Photo{id, order, std::move(file), State::Sending, 0, ""};
    notify({Change::PhotoAdded, order, "", id});
    startPhoto(id);
    return id;
}

// Filters surplus answers: after the first result the photo is erased or Failed, so a second
// finish, kept or progress gets null and changes nothing. A retry makes the same id Sending again.
NoteOutbox::Photo* NoteOutbox::sending(std::uint64_t id) {
    auto it = photos_.find(id);
    return it != photos_.end() && it->second.state == State::Sending ? &it->second : nullptr;
}

void NoteOutbox::startPhoto(std::uint64_t id) {
    Photo& photo = photos_.at(id);
    photo.state = State::Sending;
    photo.progress = 0;
    std::weak_ptr<NoteOutbox*> weak = self_;
    auto progress = [weak, id](double fraction) {
        auto self = weak.lock();
        if (!self) return;
        NoteOutbox& box = **self;
        Photo* pending = box.sending(id);
        if (!pending) return;
        pending->progress = std::clamp(fraction, 0.0, 1.0);
        box.notify({Change::PhotoProgress, pending->order, "", id});
    };
    Done done;
    done.kept = [weak, id] {
        auto self = weak.lock();
        if (!self) return;
        NoteOutbox& box = **self;
        Photo* pending = box.sending(id);
        if (!pending) return;
        // Copied out first, because erasing the entry leaves pending dangling.
        const OrderId order = pending->order;
        removeFile(pending->file);
        box.photos_.erase(id);
        box.notify({Change::PhotoKept, order, "", id});
    };
    done.finish = [weak, id](bool ok, const std::string& message) {
        auto self = weak.lock();
        if (!self) return;
        NoteOutbox& box = **self;
        Photo* pending = box.sending(id);
        if (!pending) return;
        const OrderId order = pending->order;
        if (ok) {
            removeFile(pending->file);
            box.photos_.erase(id);
            box.notify({Change::PhotoSent, order, "", id});
            return;
        }
        pending->state = State::Failed;
        pending->error = message;
        engine::log::line("Photo upload failed: " + message);
        box.notify({Change::PhotoFailed, order, message, id});
    };
    sendPhoto_(photo.order, photo.file, progress, std::move(done));
}

bool NoteOutbox::retry(std::uint64_t id) {
    auto it = photos_.find(id);
    if (it == photos_.end() || it->second.state != State::Failed) return false;
    // Copied before startPhoto, since a sender that answers at once may already have erased the
    // entry.
    const OrderId order = it->second.order;
    startPhoto(id);
    notify({Change::PhotoRetried, order, "", id});
    return true;
}

bool NoteOutbox::discard(std::uint64_t id) {
    auto it = photos_.find(id);
    if (it == photos_.end() || it->second.state != State::Failed) return false;
    const OrderId order = it->second.order;
    removeFile(it->second.file);
    photos_.erase(it);
    notify({Change::PhotoDiscarded, order, "", id});
    return true;
}

// The map is ordered by id and ids only rise, which gives oldest first. With photos 1 and 3 of
// order 7 and photo 2 of order 8, photos(7) returns copies of 1 and 3.
std::vector<NoteOutbox::Photo> NoteOutbox::photos(OrderId order) const {
    std::vector<Photo> out;
    for (const auto& [id, photo] : photos_)
        if (photo.order == order) out.push_back(photo);
    return out;
}

bool NoteOutbox::hasUnsent(OrderId order) const {
    return !unsentNote(key(order)).empty() || sendingText(order) || !photos(order).empty();
}

}  // namespace ui::info
