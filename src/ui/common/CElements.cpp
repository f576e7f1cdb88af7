#include "ui/common/CElements.h"

#include <cmath>

#include "core/Utils.h"
#include "engine/core/Runtime.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "ui/common/Paints.h"
#include "ui/common/Screen.h"

namespace ui::CElements {

using nlohmann::json;

namespace {

json rgbList(std::string_view hex, double alpha = 1) {
    const engine::Color c = hexColor(hex, alpha);
    return json::array({c.r, c.g, c.b, c.a});
}

// A native field's height for its font, as the platform sizes a single line.
double fieldHeightFor(double size) {
    return std::ceil(size * 1.5);
}

std::shared_ptr<engine::NativeField> loginField(const std::string& placeholder, bool secure,
                                                const std::string& returnKey,
                                                InputListener listener) {
    const ScreenMetrics s = screen();
    auto f = engine::native::newTextField(kOffScreen, kOffScreen, s.screenWidth - 140,
                                          fieldHeightFor(32));
    f->fontSize = 32;
    f->placeholder = placeholder;
    f->inputType = "email";
    f->isSecure = secure;
    f->hasBackground = false;
    f->textColor = {0.9, 0.9, 0.9, 1};
    f->returnKey = returnKey;
    if (listener) f->addInputListener(std::move(listener));
    return f;
}

}  // namespace

json getLoginGradient() {
    return gradientRecord(rgbList("#0078A2"), rgbList("#004286"), "up");
}

json getStartupPaint() {
    return gradientRecord(rgbList("#0082A2", 0.85), rgbList("#004286"), "up");
}

engine::GroupRef getCancelOrderButton(Action action) {
    auto g = engine::Group::create();
    g->name = "cancelOrderButton";
    double textLeft = 0;
    if (auto image = engine::display::newImage("new-images/orderButtons/cancelOrderButton.png")) {
        image->setScale(1.1);
        image->setAnchor(0, 0.5);
        g->insert(image);
        textLeft = image->contentWidth() + 16;
    }
    auto label =
        engine::display::newText("Cancel " + getLanguageText("ORDER"), {"system-bold", 40});
    const engine::Color red = hexColor("#BA261A");
    label->setColor(red.r, red.g, red.b, red.a);
    label->setAnchor(0, 0.5);
    label->setPosition(textLeft, 0);
    g->insert(label);
    engine::DisplayObject* self = g.get();
    g->addTouchListener([self, action = std::move(action)](const engine::TouchEvent& e) {
        // The touch stays with the button so a finger lifted elsewhere still restores it.
        if (e.phase == "began") {
            self->setAlpha(0.5);
            if (engine::Runtime::exists())
                engine::Runtime::current().touches().setFocus(self, e.id);
        } else if (e.phase == "ended") {
            self->setAlpha(1);
            if (engine::Runtime::exists())
                engine::Runtime::current().touches().setFocus(nullptr, e.id);
            const engine::Point p = self->contentToLocal({e.x, e.y});
            if (self->localBounds().contains(p) && action) action();
        } else if (e.phase != "moved") {
            self->setAlpha(1);
            if (engine::Runtime::exists())
                engine::Runtime::current().touches().setFocus(nullptr, e.id);
        }
        return true;
    });
    return g;
}

std::shared_ptr<engine::NativeField> getChangerInputField(
    const std::string& align, std::function<void(const engine::InputEvent&)> onSubmit) {
    auto f = engine::native::newTextField(kOffScreen, kOffScreen, 200, fieldHeightFor(40));
    f->fontSize = 40;
    f->placeholder = "0.0";
    f->inputType = "decimal";
    f->textColor = {0.2, 0.2, 0.2, 1};
    f->hasBackground = false;
    f->returnKey = "done";
    f->align = align.empty() ? "center" : align;
    if (onSubmit)
        f->addInputListener([onSubmit = std::move(onSubmit)](const engine::InputEvent& e) {
            if (e.phase == "submitted") onSubmit(e);
        });
    return f;
}

std::shared_ptr<engine::NativeField> getLoginEmailField(InputListener listener) {
    return loginField("Type your email here", false, "next", std::move(listener));
}

std::shared_ptr<engine::NativeField> getLoginPassField(InputListener listener) {
    return loginField("**********", true, "done", std::move(listener));
}

}  // namespace ui::CElements
