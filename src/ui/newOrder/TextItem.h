#pragma once

// The content of a text row of the new-order screen: a wrapped text (30 points, dark grey) and
// an optional picture under it. Its height is 80 while empty, else the content's plus 40.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "ui/common/Layout.h"

namespace newOrder {

class TextItem : public engine::Group, public ui::Measured {
  public:
    static std::shared_ptr<TextItem> create();

    // Replaces the text (left-aligned, wrapped at 400 points), then calls the update action.
    void setText(const std::string& text);
    // Replaces the picture under the text (20 points below it, or at the top without text),
    // scaled; an empty file only removes it. Then calls the update action.
    void setBottomImage(const std::string& file, double scale = 1);
    double getHeight() const override;
    void setOnUpdateCallback(std::function<void()> action) { onUpdate_ = std::move(action); }

    const std::shared_ptr<engine::Text>& text() const { return text_; }
    const std::shared_ptr<engine::Image>& image() const { return image_; }

    static constexpr double kWrap = 400;

  private:
    void placeImage();
    void changed() {
        if (onUpdate_) onUpdate_();
    }
    std::shared_ptr<engine::Text> text_;
    std::shared_ptr<engine::Image> image_;
    std::function<void()> onUpdate_;
};

}  // namespace newOrder
