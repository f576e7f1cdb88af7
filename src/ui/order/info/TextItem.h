#pragma once

// The content of a row of the info tab: a text (30 points, #444444), optionally with a pencil
// at its right that calls an edit action, and optionally an image under it. Its height is 80
// when empty, else the text's (or the image's) bottom plus 40. The update action runs after
// every change, so the rows can lay out again.

#include <functional>
#include <memory>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"

namespace ui::info {

class TextItem : public engine::Group {
  public:
    static std::shared_ptr<TextItem> create();

    // Wrapped at 370 with an edit action (the pencil stands right of it), at 400 without.
    void setText(const std::string& text, std::function<void()> editAction = nullptr);
    void setBottomImage(const std::string& file, double scale);
    double getHeight() const;
    void setOnUpdateCallback(std::function<void()> action) { onUpdate_ = std::move(action); }

    const std::shared_ptr<engine::Text>& textObject() const { return text_; }
    const std::shared_ptr<engine::widget::Button>& pencil() const { return pencil_; }

    static constexpr double kWrap = 400, kWrapWithPencil = 370;

  private:
    void changed();
    std::shared_ptr<engine::Text> text_;
    std::shared_ptr<engine::widget::Button> pencil_;
    std::shared_ptr<engine::Image> image_;
    std::function<void()> onUpdate_;
};

}  // namespace ui::info
