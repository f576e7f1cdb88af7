/*
 * Lets the provider write a note or choose a photo for an order and passes the result on through
 * the popup callbacks. The panel is built once, while the native text box is made in onShow and
 * removed whenever a photo takes its place or the editor closes. Typed text is stored as the
 * order's unsent note on each edit, so it outlives the view. A text keeps the editor open and busy
 * until textSent or textFailed is called; a photo closes it at once.
 */
#include "ui/order/info/NotePopupView.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/native/Alerts.h"
#include "engine/native/Photos.h"
#include "engine/storage/Paths.h"
#include "ui/common/CElements.h"
#include "ui/common/Paints.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"
#include "ui/order/info/NoteOutbox.h"
#include "ui/order/info/NoteRules.h"

namespace ui::info {

namespace {

std::string temporaryDir() {
    return engine::storage::directory(engine::storage::Directory::Temporary);
}

// An empty path means that no photo is held; failures to delete are ignored.
void removeQuietly(const std::string& path) {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove(path, ignored);
}

}  // namespace

std::shared_ptr<PopupView> NotePopupView::create(const nlohmann::json& data,
                                                 const PopupActions& actions,
                                                 const PopupCallbacks& callbacks) {
    auto v = std::make_shared<NotePopupView>(data, actions, callbacks);
    v->build();
    return v;
}

// Missing fields fall back to an empty order id and not busy, but an order_id that is present must
// be a string, as value() throws on another type. With "sending" true the editor opens locked, for
// a note still under way.
NotePopupView::NotePopupView(const nlohmann::json& data, PopupActions actions,
                             PopupCallbacks callbacks)
    : PopupView(std::move(actions), std::move(callbacks)) {
    name = "NotePopupView";
    if (data.is_object()) {
        orderId_ = data.value("order_id", std::string());
        busy_ = data.value("sending", false);
    }
}

void NotePopupView::build() {
    const ScreenMetrics s = screen();
    width_ = s.screenWidth - 130;
    // A card of kMinHeight is centred a third of the way down the screen; the top then stays
    // fixed, and a taller card grows downwards.
    top_ = s.screenTop + s.screenHeight / 3 - kMinHeight / 2;
    panel_ = engine::Group::create();
    panel_->name = "notePanel";
    panel_->setPosition(s.centerX, top_);
    insert(panel_);

    card_ = engine::display::newRoundedRect(width_, kMinHeight, 20);
    card_->setAnchor(0.5, 0);
    card_->setFillColor(palette().popupCard);
    panel_->insert(card_);
    auto clip = engine::display::newContainer(width_, kHead);
    clip->setAnchor(0.5, 0);
    // The head is 40 taller than its clip, so its lower rounded corners are cut off and its bottom
    // edge is straight.
    auto head = engine::display::newRoundedRect(width_, kHead + 40, 20);
    head->setAnchor(0.5, 0);
    head->setFill(brandFill());
    clip->insert(head);
    panel_->insert(clip);

    auto title = engine::display::newText(kTitle, type().popupTitle);
    title->setColor(palette().text.popupTitle);
    title->setAnchor(0, 0.5);
    title->setPosition(-width_ / 2 + 30, kHead / 2);
    panel_->insert(title);

    // The handlers hold a bare pointer: a shared one, stored in the view's own child, would keep
    // the view alive for good.
    auto* self = this;
    tick_ = CElements::getTickButton([self] { self->tick(); });
    tick_->setScale(0.6);
    tick_->setPosition(width_ / 2 - 30 - tick_->contentWidth() / 2, kHead / 2);
    panel_->insert(tick_);
    // Measured after the tick is scaled, as contentWidth follows the scale. With a width_ of 500
    // and a tick 40 wide, the tick sits at 200 and this is 200 - 20 - 60 = 120. The attach and
    // close buttons share the spot because only one of them shows at a time.
    const double besideTick = tick_->x() - tick_->contentWidth() / 2 - 60;
    attach_ = CElements::getAttachmentButton([self] { self->attach(); });
    attach_->setScale(0.7);
    attach_->setPosition(besideTick, kHead / 2);
    panel_->insert(attach_);
    close_ = CElements::getNoteCloseButton([self] { self->removePhoto(); });
    close_->setPosition(besideTick, kHead / 2);
    close_->setVisible(false);
    panel_->insert(close_);
}

// Also called by removePhoto to bring the text box back, so it has to restore everything about the
// box: the stored text, the listener and, through setBusy, whether it can be edited.
void NotePopupView::onShow() {
    const ScreenMetrics s = screen();
    box_ = engine::native::newTextBox(s.centerX, top_ + kHead + (kMinHeight - kHead) / 2,
                                      width_ - 60, kMinHeight - kHead - 30);
    box_->placeholder = kHint;
    box_->fontSize = type().popupBox.size;
    box_->textColor = palette().field.noteBox.text;
    box_->placeholderColor = palette().field.noteBox.placeholder;
    box_->hasBackground = false;
    box_->returnKey = "done";
    box_->setText(unsentNote(orderId_));
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    box_->addInputListener([weak](const engine::InputEvent& e) {
        auto self = std::static_pointer_cast<NotePopupView>(weak.lock());
        if (!self || !self->box_) return;
        if (e.phase == engine::InputPhase::Editing || e.phase == engine::InputPhase::Ended ||
            e.phase == engine::InputPhase::Submitted)
            storeUnsentNote(self->orderId_, self->box_->text());
    });
    insert(box_);
    setBusy(busy_);
    setVisible(true);
}

// While a photo is shown there is no box, and the text stored earlier is left as it is. Deleting
// the picked file does not touch a photo being sent, since tick saves that under a name of its
// own.
void NotePopupView::onHide() {
    if (box_) {
        storeUnsentNote(orderId_, box_->text());
        box_->removeSelf();
        box_.reset();
    }
    removeQuietly(pickedPath_);
    pickedPath_.clear();
}

std::string NotePopupView::boxText() const {
    return box_ ? box_->text() : typed_;
}

// The close button is not covered here; removePhoto checks busy_ itself.
void NotePopupView::setBusy(bool busy) {
    busy_ = busy;
    tick_->setEnabled(!busy);
    tick_->setAlpha(busy ? 0.4 : 1);
    attach_->setEnabled(!busy);
    attach_->setAlpha(busy ? 0.4 : 1);
    if (box_) box_->isEditable = !busy;
}

void NotePopupView::tick() {
    if (busy_) return;
    // A shown photo takes precedence: only the photo is handed on, and typed text is not sent with
    // it.
    if (photo_) {
        const std::string dir = temporaryDir();
        const std::string file = NoteOutbox::newAttachmentName();
        if (!engine::native::saveAsJpeg(*photo_, dir + "/" + file)) {
            engine::native::showAlert("Error", "The photo could not be prepared.", {"Ok"});
            return;
        }
        // Without this reference the view could be destroyed inside hide, and callbacks_ is still
        // read afterwards.
        auto keep = ref();  // hide removes the view from the tree
        hide();
        callPopupCallback(callbacks_, "onImageAttachment", {{"path", file}, {"dir", dir}});
        return;
    }
    const std::string text = boxText();
    switch (checkNote(text)) {
        case NoteCheck::TooShort:
            return;
        case NoteCheck::TooLong:
            engine::native::showAlert(kNoteTooLongTitle, noteTooLongMessage(text), {"Ok"});
            return;
        case NoteCheck::Ok:
            break;
    }
    // The outbox clears the unsent note only if it equals the text that was sent, so exactly this
    // text is stored first. Busy is set before the callback because the answer may come from
    // within it.
    storeUnsentNote(orderId_, text);
    setBusy(true);
    callPopupCallback(callbacks_, "onTextNote", text);
}

void NotePopupView::textSent() {
    busy_ = false;
    // Sent: nothing is left to keep when the editor closes.
    if (box_) box_->setText("");
    typed_.clear();
    hide();
}

// The text stays in the box and in the unsent notes, so the tick can send it again.
void NotePopupView::textFailed() {
    setBusy(false);
}

void NotePopupView::attach() {
    if (busy_) return;
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    engine::native::showAlert(kAttachTitle, kAttachMessage, {kFromLibrary, kFromCamera},
                              [weak](const engine::AlertEvent& e) {
                                  auto self = std::static_pointer_cast<NotePopupView>(weak.lock());
                                  if (!self || !e.answered()) return;
                                  // Indexes count from 1 in the order of the button list above.
                                  if (e.index == 1) self->pick("library");
                                  if (e.index == 2) self->pick("camera");
                              });
}

void NotePopupView::pick(const std::string& source) {
    static int picks = 0;
    // Each pick gets its own name: showPhoto deletes the previous file after loading the new one,
    // and a shared name would delete the photo just chosen.
    const std::string file = "picked-" + std::to_string(++picks) + ".jpg";
    std::weak_ptr<engine::DisplayObject> weak = weak_from_this();
    engine::native::pickPhoto(source, temporaryDir(), file,
                              [weak](const engine::native::PhotoResult& r) {
                                  auto self = std::static_pointer_cast<NotePopupView>(weak.lock());
                                  if (!self || self->isRemoved()) {
                                      removeQuietly(r.path);  // the editor was closed meanwhile
                                      return;
                                  }
                                  if (r.completed) self->showPhoto(r.path);
                              });
}

void NotePopupView::showPhoto(const std::string& path) {
    engine::native::setKeyboardFocus(nullptr);
    engine::display::forgetCachedImage(path);
    auto image = engine::display::newImage(path);
    // Checked before anything is changed, so a file that cannot be loaded leaves the text box or
    // the earlier photo in place.
    if (!image) {
        engine::log::line("Note: the chosen photo cannot be shown");
        return;
    }
    if (photo_) photo_->removeSelf();
    removeQuietly(pickedPath_);
    pickedPath_ = path;
    if (box_) {
        typed_ = box_->text();
        box_->removeSelf();
        box_.reset();
    }
    attach_->setVisible(false);
    close_->setVisible(true);
    const ScreenMetrics s = screen();
    const double maxHeight = s.screenBottom - kBottomGap - top_;
    const double w = std::max(1.0, image->width()), h = std::max(1.0, image->height());
    // The tighter side decides. With width_ 500, maxHeight 700 and kHead 80, a 1000 x 2000 photo
    // gets min(0.485, 0.3025) = 0.3025, is 605 high, and the card becomes 80 + 605 + 15 = 700.
    // Small photos are enlarged the same way. The floor of 1 above avoids dividing by zero.
    const double scale = std::min((width_ - 15) / w, (maxHeight - kHead - 15) / h);
    image->setScale(scale);
    image->setAnchor(0.5, 0);
    image->setPosition(0, kHead + 8);
    panel_->insert(image);
    photo_ = image;
    resize(std::clamp(kHead + h * scale + 15, kMinHeight, maxHeight));
}

// typed_ is stored again before onShow runs, because onShow fills the new box from the stored note
// and not from typed_.
void NotePopupView::removePhoto() {
    if (!photo_ || busy_) return;
    photo_->removeSelf();
    photo_.reset();
    removeQuietly(pickedPath_);
    pickedPath_.clear();
    close_->setVisible(false);
    attach_->setVisible(true);
    resize(kMinHeight);
    // The text box comes back with what was typed.
    storeUnsentNote(orderId_, typed_);
    onShow();
}

void NotePopupView::resize(double height) {
    height_ = height;
    card_->setSize(width_, height);
}

}  // namespace ui::info
