/*
 * Stacks three groups below one another: photos being uploaded, entries waiting to be sent, and
 * the order's notes. setPending, setWaiting and setData each rebuild their own group from scratch,
 * record its height and end in layout, which shifts the lower groups and then reports through the
 * update callback. drawNote and drawPhoto advance a running y that becomes notesHeight_.
 * setWaiting reads the pending height to choose its own start, so setPending has to come first
 * when both change.
 */
#include "ui/order/info/NotesList.h"

#include <algorithm>

#include "engine/display/Image.h"
#include "ui/common/CElements.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace ui::info {

namespace {

// The end of the UTF-8 character that holds byte n (so a cut never splits a character).
std::size_t characterBoundary(const std::string& s, std::size_t n) {
    while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return n;
}

}  // namespace

void trimToHeight(engine::Text& text, double maxHeight) {
    const std::string full = text.text();
    if (text.contentHeight() <= maxHeight) return;
    // The longest prefix that fits with "...", found by halving.
    std::size_t lo = 0, hi = full.size();
    while (lo < hi) {
        // Rounding up keeps mid above lo when they are one apart. With 10 plain letters the first
        // try is 5; if that fits the next is 8, otherwise 2.
        const std::size_t mid = characterBoundary(full, (lo + hi + 1) / 2);
        // Stepping back to a character's start can land on lo again, which would repeat the same
        // try forever.
        if (mid <= lo) break;
        text.setText(full.substr(0, mid) + "...");
        if (text.contentHeight() <= maxHeight)
            lo = mid;
        else
            hi = mid - 1;
    }
    // The last text tried may have been one that was too tall, so the best prefix is set again.
    // When nothing fits, only "..." remains.
    text.setText(full.substr(0, characterBoundary(full, lo)) + "...");
}

std::shared_ptr<NotesList> NotesList::create(double width, ImageDownloader downloader) {
    auto list = std::make_shared<NotesList>();
    list->name = "NotesList";
    list->width_ = width;
    list->downloader_ = std::move(downloader);
    list->pending_ = engine::Group::create();
    list->waiting_ = engine::Group::create();
    list->notes_ = engine::Group::create();
    list->insert(list->pending_);
    list->insert(list->waiting_);
    list->insert(list->notes_);
    // A plain pointer, because the list owns the button and the button owns this callback; a
    // shared pointer here would keep both alive for good.
    NotesList* self = list.get();
    list->plus_ = CElements::getNotePlusButton([self] {
        if (self->onAdd_) self->onAdd_();
    });
    list->plus_->setPosition(width - list->plus_->contentWidth() / 2, 30);
    list->insert(list->plus_);
    return list;
}

// Does not lay out or report a change: the caller fills the group, sets notesHeight_ and then
// calls layout.
void NotesList::clearNotes() {
    notes_->removeChildren();
    items_.clear();
    photoItems_.clear();
    notesHeight_ = 0;
    firstIsPhoto_ = false;
}

void NotesList::removeAll() {
    clearNotes();
    layout();
}

void NotesList::showText(const std::string& text) {
    clearNotes();
    auto t = engine::display::newText(text, type().note, width_ - 130);
    t->setColor(palette().text.note);
    t->setAnchor(0, 0);
    notes_->insert(t);
    notesHeight_ = t->contentHeight();
    layout();
}

void NotesList::setData(std::vector<NoteModel> list) {
    clearNotes();
    items_ = std::move(list);
    double y = 0;
    for (const NoteModel& note : items_) {
        if (note.note())
            drawNote(note, y);
        else if (note.image_id())
            drawPhoto(note, y);
    }
    // Every drawn entry adds at least 100, so y is still 0 only when nothing was drawn: the list
    // is empty, or its entries have neither a note nor an image id.
    if (y == 0) {
        auto none = engine::display::newText(kEmpty, type().note);
        none->setColor(palette().text.note);
        none->setAnchor(0, 0);
        notes_->insert(none);
        y = none->contentHeight();
    }
    notesHeight_ = y;
    layout();
}

void NotesList::drawNote(const NoteModel& note, double& y) {
    auto text = engine::display::newText(*note.note(), type().note, width_ - 130);
    text->setColor(palette().text.note);
    text->setAnchor(0, 0);
    text->setPosition(0, y);
    // Has to come before the height is used below, since the date and the next entry are placed by
    // the shortened text.
    trimToHeight(*text, kMaxNoteHeight);
    notes_->insert(text);
    drawDate(note, y + text->contentHeight() + 20);
    // The 100 covers the gap of 20, the date and the space after it. A note 60 tall at y 0 has its
    // date at 80 and the next entry at 160.
    y += text->contentHeight() + 100;
}

void NotesList::drawPhoto(const NoteModel& note, double& y) {
    // y is 0 only for the first entry drawn. firstIsPhoto_ records the added space so that layout
    // can take it back when something stands above.
    if (y == 0) {
        y = kFirstPhotoTop;
        firstIsPhoto_ = true;
    }
    auto item = ImageItem::create(width_ - 70, downloader_);
    item->setPosition(0, y);
    // onOpen_ is looked up at the time of the tap, so a callback set after the photos were drawn
    // still works.
    item->setOnOpen([this](const PhotoPlace& place) {
        if (onOpen_) onOpen_(place);
    });
    notes_->insert(item);
    photoItems_.push_back(item);
    drawDate(note, y + ImageItem::kHeight + 30);
    y += ImageItem::kHeight + 100;
    item->downloadImage(note.url().value_or(""));
}

void NotesList::drawDate(const NoteModel& note, double y) {
    auto date = engine::display::newText(note.get_date_string(), type().noteCaption);
    date->setColor(palette().text.noteDate);
    date->setAnchor(0, 0);
    date->setPosition(0, y);
    notes_->insert(date);
}

void NotesList::setPending(const std::vector<NoteOutbox::Photo>& photos) {
    pending_->removeChildren();
    uploadItems_.clear();
    double y = photos.empty() ? 0 : kFirstPhotoTop;
    for (const NoteOutbox::Photo& photo : photos) {
        // Copied for the callbacks, which run later, when the caller's vector may be gone.
        const std::uint64_t id = photo.id;
        auto item = UploadItem::create(
            width_ - 70, photo,
            [this, id] {
                if (onRetry_) onRetry_(id);
            },
            [this, id] {
                if (onDiscard_) onDiscard_(id);
            });
        item->setPosition(0, y);
        pending_->insert(item);
        uploadItems_.push_back(item);
        y += item->getHeight();
    }
    pendingHeight_ = y;
    layout();
}

void NotesList::setPendingProgress(std::uint64_t photo, double fraction) {
    // An id without a row, such as one dropped by a later setPending, matches nothing and is
    // ignored.
    for (const auto& item : uploadItems_)
        if (item->photoId() == photo) item->setProgress(fraction);
}

void NotesList::setWaiting(const std::vector<Waiting>& items, const std::string& state) {
    waiting_->removeChildren();
    double y = 0;
    for (const Waiting& w : items) {
        auto item = engine::Group::create();
        item->name = w.photo ? "photo waiting" : "note waiting";
        double bottom = 0;
        if (w.photo) {
            // Splits the path at its last slash: "a/b.jpg" is loaded as "b.jpg" from "a".
            const std::size_t slash = w.path.rfind('/');
            // Comes before newImage so that a picture cached earlier under this path is not shown
            // in place of the file's present content.
            engine::display::forgetCachedImage(w.path);
            auto image =
                engine::display::newImage(w.path.substr(slash + 1), w.path.substr(0, slash));
            if (image) {
                image->setAnchor(0, 0);
                const double iw = std::max(1.0, image->width()),
                             ih = std::max(1.0, image->height());
                // The smaller ratio fits the whole picture in the space without distortion. For
                // 1000 by 300, a picture of 2000 by 1200 gives 0.5 and 0.25, so it is drawn 500 by
                // 300.
                image->setScale(std::min((width_ - 70) / iw, ImageItem::kHeight / ih));
                item->insert(image);
            } else {
                item->insert(photoPlaceholder(width_ - 70));
            }
            // The full height is reserved even if the picture is drawn lower, so the mark sits at
            // the same distance for photos and placeholders.
            bottom = ImageItem::kHeight;
        } else {
            auto note = engine::display::newText(w.text, type().note, width_ - 130);
            note->setColor(palette().text.note);
            note->setAnchor(0, 0);
            trimToHeight(*note, kMaxNoteHeight);
            item->insert(note);
            bottom = note->contentHeight();
        }
        auto mark = engine::display::newText(state, type().noteCaption);
        mark->setColor(palette().text.waitingToSend);
        mark->setAnchor(0, 0);
        mark->setPosition(0, bottom + 20);
        item->insert(mark);
        // A photo first clears the plus button, as in the list of notes.
        if (y == 0 && w.photo && pendingHeight_ == 0) y = kFirstPhotoTop;
        item->setPosition(0, y);
        waiting_->insert(item);
        y += bottom + 100;
    }
    waitingHeight_ = y;
    layout();
}

void NotesList::layout() {
    waiting_->setY(pendingHeight_);
    // With 160 above and a photo first, the group moves to 160 - 70 = 90; the photo's own 70 then
    // puts it at 160, right below. A text note first gets the full 160.
    const double above = pendingHeight_ + waitingHeight_;
    // Below the photos on their way the first note needs no room for the plus button.
    const double shift = above > 0 ? above - (firstIsPhoto_ ? kFirstPhotoTop : 0) : 0;
    notes_->setY(shift);
    // Comes last, so a callback that asks for getHeight sees the new positions.
    changed();
}

double NotesList::getHeight() const {
    return std::max({40.0, pendingHeight_ + waitingHeight_, notes_->y() + notesHeight_});
}

void NotesList::changed() {
    if (onUpdate_) onUpdate_();
}

}  // namespace ui::info
