/*
 * Draws one photo of the outbox as a fixed stack: the picture, a track with the bar over it, the
 * status text and, after a failure, two buttons. build() runs once from create(), after width_ is
 * set, because the sizes come from it. Of the photo only the id is kept, and setProgress() changes
 * just the bar and the text, so another state needs a new item.
 */
#include "ui/order/info/UploadItem.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Image.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"
#include "ui/order/info/ImageItem.h"

namespace ui::info {

namespace {

constexpr double kBarTop = 316, kBarHeight = 10, kButtonsY = 410;

std::shared_ptr<engine::widget::Button> smallButton(const std::string& label,
                                                    std::function<void()> action) {
    engine::widget::ShapeButtonOptions o;
    o.label = label;
    o.width = 150;
    o.height = 56;
    // Half the height of 56, which makes the ends fully round.
    o.cornerRadius = 28;
    o.font = palette().button.uploadAction.font;
    o.fillColor = palette().button.uploadAction.fill;
    o.labelColor = palette().button.uploadAction.label;
    o.onRelease = [action = std::move(action)](const engine::TouchEvent&) { action(); };
    return engine::widget::newShapeButton(o);
}

}  // namespace

std::string UploadItem::progressText(double fraction) {
    // Rounded down, so 100% appears only for a full fraction: 0.999 still reads 99%.
    const int percent = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100));
    return "Uploading " + std::to_string(percent) + "%";
}

std::shared_ptr<UploadItem> UploadItem::create(double width, const NoteOutbox::Photo& photo,
                                               std::function<void()> retry,
                                               std::function<void()> discard) {
    auto item = std::make_shared<UploadItem>();
    item->width_ = width;
    item->id_ = photo.id;
    item->build(photo, std::move(retry), std::move(discard));
    return item;
}

void UploadItem::build(const NoteOutbox::Photo& photo, std::function<void()> retry,
                       std::function<void()> discard) {
    // The cached picture is dropped first, so that newImage does not show an older one under the
    // same path.
    engine::display::forgetCachedImage(photo.file.dir + "/" + photo.file.path);
    if (auto image = engine::display::newImage(photo.file.path, photo.file.dir)) {
        image->setAnchor(0, 0);
        const double w = std::max(1.0, image->width()), h = std::max(1.0, image->height());
        // The smaller ratio fits the whole photo inside both limits: at width 500, a photo 1000
        // wide is scaled by 0.5 or less. Both sizes are at least 1, so neither division is by
        // zero.
        image->setScale(std::min(width_ / w, ImageItem::kHeight / h));
        insert(image);
    } else {
        insert(photoPlaceholder(width_));
    }
    const bool failed = photo.state == NoteOutbox::State::Failed;
    name = failed ? "photo not sent" : "photo uploading";
    auto track = engine::display::newRect(width_, kBarHeight);
    track->setAnchor(0, 0);
    track->setPosition(0, kBarTop);
    track->setFillColor(palette().uploadTrack);
    insert(track);
    // Inserted after the track, so it lies on top. For a failed photo build() does not call
    // setProgress(), and the bar stays at full width in the failure colour.
    bar_ = engine::display::newRect(width_, kBarHeight);
    bar_->setAnchor(0, 0);
    bar_->setPosition(0, kBarTop);
    bar_->setFill(engine::Paint::solid(failed ? palette().text.uploadFailed : palette().uploadBar));
    insert(bar_);

    status_ =
        engine::display::newText(failed ? "Not sent: " + photo.error : progressText(photo.progress),
                                 type().noteCaption, width_);
    status_->setColor(failed ? palette().text.uploadFailed : palette().text.uploadProgress);
    status_->setAnchor(0, 0);
    status_->setPosition(0, kBarTop + 22);
    insert(status_);
    if (failed) {
        auto again = smallButton("Retry", std::move(retry));
        again->setPosition(75, kButtonsY);
        insert(again);
        auto remove = smallButton("Remove", std::move(discard));
        // The two positions are 170 apart and the buttons 150 wide, which leaves 20 between them.
        remove->setPosition(245, kButtonsY);
        insert(remove);
    } else {
        setProgress(photo.progress);
    }
}

// Meant for a photo still uploading: on a failed one it would replace the reason with a
// percentage.
void UploadItem::setProgress(double fraction) {
    const double f = std::clamp(fraction, 0.0, 1.0);
    // At least 1 wide, even at 0; with a width of 500, a fraction of 0.4 gives 200.
    bar_->setSize(std::max(1.0, width_ * f), kBarHeight);
    status_->setText(progressText(f));
}

}  // namespace ui::info
