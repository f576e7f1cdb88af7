#include "ui/clients/addOrder/PreferencesPopupView.h"

#include "engine/native/NativeField.h"
#include "ui/common/PopupPanel.h"
#include "ui/common/Screen.h"

namespace addOrder {

namespace {
constexpr double kHeight = 500, kHead = 100;
}

std::shared_ptr<ui::PopupView> PreferencesPopupView::create(const nlohmann::json& data,
                                                            const ui::PopupActions& actions,
                                                            const ui::PopupCallbacks& callbacks) {
    auto v = std::make_shared<PreferencesPopupView>(data, actions, callbacks);
    v->build();
    return v;
}

PreferencesPopupView::PreferencesPopupView(const nlohmann::json& data, ui::PopupActions actions,
                                           ui::PopupCallbacks callbacks)
    : PopupView(std::move(actions), std::move(callbacks)), data_(data) {
    name = "PreferencesPopupView";
}

void PreferencesPopupView::build() {
    const ui::ScreenMetrics s = ui::screen();
    panelWidth_ = s.screenWidth - 130;
    panelY_ = s.screenTop + s.screenHeight / 3;
    auto* self = this;
    ui::PopupPanel panel = ui::buildPopupPanel(panelWidth_, kHeight, kHead, kTitle, true, kHead / 2,
                                               [self] { self->tick(); });
    panel.group->setPosition(s.centerX, panelY_);
    insert(panel.group);
}

void PreferencesPopupView::onShow() {
    box_ = engine::native::newTextBox(ui::screen().centerX, panelY_ + kHead / 2, panelWidth_ - 60,
                                      kHeight - kHead - 40);
    box_->placeholder = kHint;
    box_->inputType = "default";
    box_->hasBackground = false;
    box_->fontSize = 35;
    box_->textColor = {0, 0, 0, 0.8};
    box_->isEditable = true;
    const auto text = data_.find("text");
    if (text != data_.end() && text->is_string()) box_->setText(text->get<std::string>());
    insert(box_);
    setVisible(true);
}

void PreferencesPopupView::tick() {
    const std::string text = box_ ? box_->text() : "";
    auto keep = ref();  // hide removes the view from the tree
    hide();
    ui::callPopupCallback(callbacks_, "onComplete", text);
}

void PreferencesPopupView::onHide() {
    if (box_) {
        box_->removeSelf();
        box_.reset();
    }
}

}  // namespace addOrder
