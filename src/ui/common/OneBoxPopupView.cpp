/*
 * Shows a panel with one native text box and passes the text on when the tick is tapped. build
 * makes the panel once and stores its width and y, from which onShow places a new box; onHide
 * removes that box again. Derived views change the box through styleBox, which onShow calls.
 */
#include "ui/common/OneBoxPopupView.h"

#include "engine/native/NativeField.h"
#include "ui/common/Palette.h"
#include "ui/common/PopupPanel.h"
#include "ui/common/Screen.h"

namespace ui {

namespace {
constexpr double kHead = 100;
}

std::shared_ptr<PopupView> OneBoxPopupView::create(const nlohmann::json& data,
                                                   const PopupActions& actions,
                                                   const PopupCallbacks& callbacks) {
    auto v = std::make_shared<OneBoxPopupView>(data, actions, callbacks);
    v->build();
    return v;
}

// A missing title becomes an empty one, and the frame keeps its default height and room. The data
// must be a JSON object, since value throws on other kinds, null included.
OneBoxPopupView::OneBoxPopupView(const nlohmann::json& data, PopupActions actions,
                                 PopupCallbacks callbacks)
    : OneBoxPopupView(data, Frame{data.value("title", "")}, std::move(actions),
                      std::move(callbacks)) {}

OneBoxPopupView::OneBoxPopupView(const nlohmann::json& data, Frame frame, PopupActions actions,
                                 PopupCallbacks callbacks)
    : PopupView(std::move(actions), std::move(callbacks)), data_(data), frame_(std::move(frame)) {
    name = "OneBoxPopupView";
}

void OneBoxPopupView::build() {
    const ScreenMetrics s = screen();
    panelWidth_ = s.screenWidth - 130;
    panelY_ = s.screenTop + s.screenHeight / 3;
    auto* self = this;
    PopupPanel panel = buildPopupPanel(panelWidth_, frame_.height, kHead, frame_.title, true,
                                       kHead / 2, [self] { self->tick(); });
    panel.group->setPosition(s.centerX, panelY_);
    insert(panel.group);
}

void OneBoxPopupView::styleBox(engine::NativeField& box) {
    box.placeholder = data_.value("hint", "");
    box.align = "center";
}

void OneBoxPopupView::onShow() {
    // Half the head's height moves the box's centre to the middle of the area under the head. With
    // the default frame the box is 400 - 100 - 30 = 270 high.
    box_ = engine::native::newTextBox(screen().centerX, panelY_ + kHead / 2, panelWidth_ - 60,
                                      frame_.height - kHead - frame_.roomBelowBox);
    box_->inputType = "default";
    box_->hasBackground = false;
    box_->textColor = palette().field.popupBox.text;
    box_->placeholderColor = palette().field.popupBox.placeholder;
    box_->returnKey = "done";
    box_->isEditable = true;
    // Called after the defaults above, so an override can replace them.
    styleBox(*box_);
    insert(box_);
    setVisible(true);
}

void OneBoxPopupView::tick() {
    // The text is read before hide, because onHide drops the box.
    const std::string text = box_ ? box_->text() : "";
    auto keep = ref();  // hide removes the view from the tree
    hide();
    callPopupCallback(callbacks_, "onComplete", text);
}

void OneBoxPopupView::onHide() {
    // The box still exists while this callback runs, so textBox() is not yet null.
    callPopupCallback(callbacks_, "onHide");
    if (box_) {
        box_->removeSelf();
        box_.reset();
    }
}

}  // namespace ui
