/*
 * Builds a row's content from a text, a pencil and an image, each replaced when its setter is
 * called again. Both setters end in changed(), even when the image does not load, so the update
 * action can read getHeight() afresh. The image's y follows the text's height, so the two can be
 * set in either order.
 */
#include "ui/order/info/TextItem.h"

#include "ui/common/CElements.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace ui::info {

std::shared_ptr<TextItem> TextItem::create() {
    auto item = std::make_shared<TextItem>();
    item->name = "TextItem";
    return item;
}

void TextItem::setText(const std::string& text, std::function<void()> editAction) {
    if (text_) text_->removeSelf();
    if (pencil_) pencil_->removeSelf();
    pencil_.reset();
    text_ = engine::display::newText(text, type().rowValue, editAction ? kWrapWithPencil : kWrap);
    text_->setColor(palette().text.rowValue);
    text_->setAnchor(0, 0);
    text_->setPosition(0, 0);
    insert(text_);
    if (editAction) {
        pencil_ = CElements::getEditButton(
            [action = std::move(editAction)](const engine::TouchEvent&) { action(); });
        pencil_->setPosition(kWrap + 10 + pencil_->contentWidth() / 2, text_->contentHeight() / 2);
        insert(pencil_);
    }
    // A new text may wrap to another number of lines, so the image moves with it: a text 70 high
    // puts it at 90.
    if (image_) image_->setY(text_->contentHeight() + 20);
    changed();
}

void TextItem::setBottomImage(const std::string& file, double scale) {
    if (image_) image_->removeSelf();
    image_ = engine::display::newImage(file);
    if (!image_) return changed();
    image_->setAnchor(0, 0);
    image_->setScale(scale);
    image_->setPosition(0, (text_ ? text_->contentHeight() : 0) + 20);
    insert(image_);
    changed();
}

double TextItem::getHeight() const {
    double bottom = 0;
    if (text_ && !text_->text().empty()) bottom = text_->contentHeight();
    // A text 70 high with an image 100 high at y 90 gives a bottom of 190 and a height of 230.
    if (image_) bottom = std::max(bottom, image_->y() + image_->contentHeight());
    return bottom > 0 ? bottom + 40 : 80;
}

void TextItem::changed() {
    if (onUpdate_) onUpdate_();
}

}  // namespace ui::info
