/*
 * Stacks a text and a picture and works out their height. The two setters may be called in either
 * order, as each puts the picture where the current text ends before it calls the update action.
 */
#include "ui/newOrder/TextItem.h"

#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace newOrder {

namespace {
constexpr double kGap = 20, kPadding = 40, kEmptyHeight = 80;
}

std::shared_ptr<TextItem> TextItem::create() {
    auto item = std::make_shared<TextItem>();
    item->name = "TextItem";
    return item;
}

void TextItem::setText(const std::string& text) {
    if (text_) text_->removeSelf();
    text_ = engine::display::newText(text, ui::type().rowValue, kWrap, 0, "left");
    text_->setColor(ui::palette().text.rowValue);
    text_->setAnchor(0, 0);
    text_->setPosition(0, 0);
    insert(text_);
    // The picture has to move before changed(), because getHeight measures from its y.
    placeImage();
    changed();
}

void TextItem::setBottomImage(const std::string& file, double scale) {
    if (image_) image_->removeSelf();
    // Cleared first, so a picture that can't be loaded leaves none and the height falls back to
    // the text's.
    image_.reset();
    if (!file.empty()) {
        image_ = engine::display::newImage(file);
        if (image_) {
            image_->setAnchor(0, 0);
            image_->setScale(scale);
            insert(image_);
            placeImage();
        }
    }
    changed();
}

void TextItem::placeImage() {
    if (!image_) return;
    image_->setPosition(0, text_ ? text_->height() + kGap : 0);
}

double TextItem::getHeight() const {
    // The scale is uniform, so xScale serves for the height too: text 72 high and a picture 100
    // high at 0.5 give 92 + 50 + 40 = 182.
    if (image_) return image_->y() + image_->height() * image_->xScale() + kPadding;
    if (text_) return text_->height() + kPadding;
    return kEmptyHeight;
}

}  // namespace newOrder
