/*
 * Fills in what the shared one-box popup leaves open: create constructs and builds the view, and
 * styleBox gives the box its hint, font size and starting text.
 */
#include "ui/clients/addOrder/PreferencesPopupView.h"

#include "engine/native/NativeField.h"
#include "ui/common/TypeScale.h"

namespace addOrder {

std::shared_ptr<ui::PopupView> PreferencesPopupView::create(const nlohmann::json& data,
                                                            const ui::PopupActions& actions,
                                                            const ui::PopupCallbacks& callbacks) {
    auto v = std::make_shared<PreferencesPopupView>(data, actions, callbacks);
    // Building waits for the finished object, since a virtual call made during the base
    // constructor would not reach styleBox here.
    v->build();
    return v;
}

PreferencesPopupView::PreferencesPopupView(const nlohmann::json& data, ui::PopupActions actions,
                                           ui::PopupCallbacks callbacks)
    : OneBoxPopupView(data, {kTitle, 500, 40}, std::move(actions), std::move(callbacks)) {
    name = "PreferencesPopupView";
}

void PreferencesPopupView::styleBox(engine::NativeField& box) {
    box.placeholder = kHint;
    box.fontSize = ui::type().popupBox.size;
    // A missing or non-string text leaves the box without a preset.
    const auto text = data().find("text");
    if (text != data().end() && text->is_string()) box.setText(text->get<std::string>());
}

}  // namespace addOrder
