/*
 * Builds the buttons, fields, scroll views and paint records that screens share, with sizes and
 * pictures fixed here and colours and fonts taken from the palette and the type scale. Most image
 * buttons go through imageButton, which settles the pressed picture and wraps the action; the
 * rounded text buttons go through labelled. Screen measures and palette are read when a function
 * is called, and nothing here updates an element afterwards if they change.
 */
#include "ui/common/CElements.h"

#include <cmath>

#include "core/Utils.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/runtime/Runtime.h"
#include "models/UserRules.h"
#include "ui/common/Paints.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace ui::CElements {

using nlohmann::json;

namespace {

json rgbList(const engine::Color& c) {
    return json::array({c.r, c.g, c.b, c.a});
}

// A native field's height for its font, as the platform sizes a single line.
double fieldHeightFor(const engine::FontSpec& font) {
    // Rounded up to a whole unit: a size of 30 gives 45, a size of 25 gives 37.5 and so 38.
    return std::ceil(font.size * 1.5);
}

// The common part of the email and password fields, which pass in only placeholder, masking,
// return key and listener. Both read the one loginField style, so a change there reaches both.
std::shared_ptr<engine::NativeField> loginField(const std::string& placeholder, bool secure,
                                                const std::string& returnKey,
                                                InputListener listener) {
    const ScreenMetrics s = screen();
    // The width leaves 140 units of the screen free, 70 a side once centred: 660 on a screen 800
    // wide.
    auto f = engine::native::newTextField(kOffScreen, kOffScreen, s.screenWidth - 140,
                                          fieldHeightFor(type().loginField));
    f->fontSize = type().loginField.size;
    f->placeholder = placeholder;
    f->inputType = "email";
    f->isSecure = secure;
    f->hasBackground = false;
    f->textColor = palette().field.loginField.text;
    f->placeholderColor = palette().field.loginField.placeholder;
    f->returnKey = returnKey;
    if (listener) f->addInputListener(std::move(listener));
    return f;
}

// Builds an image button from an action that takes no event. An empty over asks overFileFor for
// the pressed picture's name; a caller whose picture should stay the same passes the default file
// twice, as getTickButton does.
Button imageButton(const std::string& file, const std::string& over, Action action,
                   engine::widget::Placement place = {}) {
    engine::widget::ImageButtonOptions o;
    o.defaultFile = file;
    o.overFile = over.empty() ? engine::widget::overFileFor(file) : over;
    // The lambda would make onRelease non-empty even around an empty action, and a release would
    // then throw std::bad_function_call; so without an action onRelease stays unset.
    if (action) o.onRelease = [action = std::move(action)](const engine::TouchEvent&) { action(); };
    // Assigns only the Placement base of the options, so the files and the handler set above stay
    // as they are.
    static_cast<engine::widget::Placement&>(o) = place;
    return engine::widget::newImageButton(o);
}

engine::widget::Placement at(std::optional<double> left, std::optional<double> top) {
    engine::widget::Placement p;
    p.left = left;
    p.top = top;
    return p;
}

// Common look of the text buttons: an embossed rounded rectangle in the given style. It returns
// options, not a button, so a caller can still adjust them before newShapeButton.
engine::widget::ShapeButtonOptions labelled(const std::string& label, double w, double h,
                                            double radius, const ButtonStyle& style,
                                            Action action) {
    engine::widget::ShapeButtonOptions o;
    o.label = label;
    o.shape = engine::widget::ButtonShape::RoundedRect;
    o.width = w;
    o.height = h;
    o.cornerRadius = radius;
    o.emboss = true;
    o.fillColor = style.fill;
    o.labelColor = style.label;
    o.font = style.font;
    if (action) o.onRelease = [action = std::move(action)](const engine::TouchEvent&) { action(); };
    return o;
}

}  // namespace

// A button that draws less than a finger covers, with a finger-sized target.
Button fingerSized(Button b) {
    b->setMinTouchSize(kMinTouchTarget);
    return b;
}

// The top is measured from the status bar so the button clears it: with a bar 40 high it is 50.
Button getBackButton(Action action) {
    return fingerSized(imageButton("images/Create Order/backIcn@3x.png",
                                   "images/Create Order/backIcnOVER@3x.png", std::move(action),
                                   at(50, screen().statusBarHeight + 10)));
}
Button getLoginBackButton(Action action) {
    return fingerSized(imageButton("images/Create Order/backIcn@3x.png",
                                   "images/Create Order/backIcnOVER@3x.png", std::move(action),
                                   at(55, screen().statusBarHeight + 10)));
}
Button getLogoutButton(Action action) {
    return fingerSized(imageButton("images/guru/logoutBtn.png", "", std::move(action),
                                   at(50, screen().statusBarHeight + 25)));
}
Button getThinPlusButton(Action action) {
    return imageButton("images/plus.png", "", std::move(action));
}
// Starts 120 units in from the right edge, at 680 on a screen 800 wide. The top is 0, with no
// status bar height added, unlike the back buttons.
Button getRefreshButton(Action action) {
    return imageButton("images/guru/refreshBtn.png", "", std::move(action),
                       at(screen().screenWidth - 120, 0));
}
Button getLoginProceedButton(Action action) {
    const ScreenMetrics s = screen();
    return imageButton("images/Login/loginBtn@3x.png", "images/Login/loginBtnOVER@3x.png",
                       std::move(action), at(s.screenWidth / 2, s.screenHeight * 0.78));
}
Button getMapButton(Action action) {
    return imageButton("new-images/clientContactButtons/map.png", "", std::move(action));
}
Button getOrderMapButton(Action action) {
    return getMapButton(std::move(action));
}
Button getOrderCallButton(Action action) {
    return imageButton("new-images/clientContactButtons/call.png", "", std::move(action));
}
Button getOrderSMSButton(Action action) {
    return imageButton("new-images/clientContactButtons/text.png", "", std::move(action));
}
Button getPlusButton(Action action) {
    return imageButton("new-images/orderButtons/plus.png", "", std::move(action));
}
Button getNewServiceButton(Action action) {
    return getPlusButton(std::move(action));
}
Button getMinusButton(Action action) {
    return imageButton("new-images/orderButtons/minus.png", "", std::move(action));
}
Button getEditServiceButton(Action action) {
    return imageButton("new-images/orderButtons/edit.png", "", std::move(action));
}
Button getRushButton(Action action) {
    return imageButton("images/rush_btn.png", "images/rush_btn_over.png", std::move(action));
}
Button getAcceptButton(Action action) {
    return imageButton("new-images/newOrder/acceptBtn.png", "", std::move(action));
}
Button getDeclineButton(Action action) {
    return imageButton("new-images/newOrder/declineBtn.png", "", std::move(action));
}
Button getDeleteButton(Action action) {
    return imageButton("images/delete_icon.png", "", std::move(action));
}
Button getAttachmentButton(Action action) {
    return imageButton("images/attach.png", "", std::move(action));
}
Button getNotePlusButton(Action action) {
    return imageButton("images/basic-plus.png", "", std::move(action));
}
Button getNoteCloseButton(Action action) {
    return imageButton("images/basic-cross.png", "", std::move(action));
}
Button getTransferButton(Action action) {
    return imageButton("new-images/wallet/transferBtn.png", "", std::move(action));
}
// The picture is named twice so the tick looks the same while pressed; with an empty second name
// imageButton would ask for a derived file instead.
Button getTickButton(Action action) {
    return imageButton("images/tick.png", "images/tick.png", std::move(action));
}
Button getClientsPlusButton(Action action) {
    return fingerSized(
        imageButton("images/clients_plus.png", "images/clients_plus.png", std::move(action)));
}
Button getClientsSMSButton(Action action) {
    return fingerSized(
        imageButton("images/clients_sms.png", "images/clients_sms.png", std::move(action)));
}
Button getClientsCallButton(Action action) {
    return fingerSized(
        imageButton("images/clients_call.png", "images/clients_call.png", std::move(action)));
}
// The variant goes into the file name unchecked: "active" gives
// new-images/recentClients/addOrderBtn-active.png, so a new variant needs a picture of that name.
Button getAddOrderButton(const std::string& variant, Action action) {
    return imageButton("new-images/recentClients/addOrderBtn-" + variant + ".png", "",
                       std::move(action));
}

// Fills the options itself because imageButton's action takes no event. The handler is passed on
// without a wrapper, so an empty one stays empty and needs no check.
Button getEditButton(EventAction action) {
    engine::widget::ImageButtonOptions o;
    o.defaultFile = "images/pencil.png";
    o.overFile = "images/pencil-over.png";
    o.onRelease = std::move(action);
    return engine::widget::newImageButton(o);
}

// Unlike in imageButton, an empty overFile here means the default picture in both states, not a
// derived name.
Button getWidgetButton(const std::string& defaultFile, const std::string& overFile, Action action) {
    engine::widget::Placement p;
    p.x = 0;
    return imageButton(defaultFile, overFile.empty() ? defaultFile : overFile, std::move(action),
                       p);
}

// Takes the bare picture name: "orders" would give new-images/dashboard/orders.png. The handler
// goes to onEvent, not onRelease, so it has to check the phase itself before it acts on a tap.
Button getDashButton(const std::string& imageName, EventAction handler) {
    engine::widget::ImageButtonOptions o;
    o.defaultFile = "new-images/dashboard/" + imageName + ".png";
    o.overFile = engine::widget::overFileFor(o.defaultFile);
    o.onEvent = std::move(handler);
    return engine::widget::newImageButton(o);
}

Button getLoadMoreButton(Action action) {
    return engine::widget::newShapeButton(
        labelled("Load More", 400, 100, 3, palette().button.loadMore, std::move(action)));
}

Button getStatusButton(const std::shared_ptr<engine::widget::ScrollView>&, const std::string& label,
                       Action action) {
    // The brand paint's first colour as it is when the button is built.
    ButtonStyle style = palette().button.statusStep;
    // style is a copy, so the palette keeps its own fill. Only the normal state takes the brand
    // colour; whatever else the style holds stays as the palette has it.
    style.fill.normal = engine::Paint::solid(brandFill().color1);
    return engine::widget::newShapeButton(
        labelled(label, screen().screenWidth - 130, 100, 50, style, std::move(action)));
}

Button getLoginRestoreButton(Action action) {
    engine::widget::LabelButtonOptions o;
    o.label = "Forgot your password?";
    o.labelColor = palette().button.forgotPassword.label;
    o.font = palette().button.forgotPassword.font;
    // The left edge is a fixed 205 units from the screen's right, 595 at a width of 800, and is
    // not worked out from the label; a longer text or a larger font needs another number.
    o.left = screen().screenWidth - 205;
    if (action) o.onRelease = [action = std::move(action)](const engine::TouchEvent&) { action(); };
    return engine::widget::newLabelButton(o);
}

std::shared_ptr<engine::widget::OnOffSwitch> getOnOffSwitch(
    std::function<void(const engine::widget::SwitchEvent&)> onPress) {
    engine::widget::SwitchOptions o;
    o.style = "onOff";
    // Every switch made here has this id, so it cannot tell two of them apart.
    o.id = "onOffSwitch";
    o.onPress = std::move(onPress);
    return engine::widget::newSwitch(o);
}

std::shared_ptr<engine::widget::ScrollView> getDefaultScrollView(
    double left, double top, double height, engine::widget::ScrollListener listener) {
    engine::widget::ScrollViewOptions o;
    o.left = left;
    o.top = top;
    o.width = screen().screenWidth;
    o.height = height;
    o.horizontalScrollDisabled = true;
    o.hideBackground = true;
    o.listener = std::move(listener);
    return engine::widget::newScrollView(o);
}

json getLoginGradient() {
    const Gradient& g = palette().loginVeil;
    return gradientRecord(rgbList(g.color1), rgbList(g.color2), "up");
}

json getStartupPaint() {
    const Gradient& g = palette().startupVeil;
    return gradientRecord(rgbList(g.color1), rgbList(g.color2), "up");
}

// Sets picture and label side by side from x 0, both centred on y 0, and handles touches itself
// instead of using a widget button: press dims, release restores and may run the action.
engine::GroupRef getCancelOrderButton(Action action) {
    auto g = engine::Group::create();
    g->name = "cancelOrderButton";
    double textLeft = 0;
    if (auto image = engine::display::newImage("new-images/orderButtons/cancelOrderButton.png")) {
        image->setScale(1.1);
        image->setAnchor(0, 0.5);
        g->insert(image);
        // Read after the scaling, so the gap counts from the enlarged picture: one 50 wide becomes
        // 55 and the text starts at 71.
        textLeft = image->contentWidth() + 16;
    }
    auto label = engine::display::newText("Cancel " + getLanguageText("ORDER"), type().cancelOrder);
    label->setColor(palette().text.cancelOrder);
    label->setAnchor(0, 0.5);
    label->setPosition(textLeft, 0);
    g->insert(label);
    // A plain pointer, because the group holds this listener: a shared one would make the group
    // keep itself alive.
    engine::DisplayObject* self = g.get();
    g->addTouchListener([self, action = std::move(action)](const engine::TouchEvent& e) {
        // The touch stays with the button so a finger lifted elsewhere still restores it.
        if (e.phase == engine::TouchPhase::Began) {
            self->setAlpha(0.5);
            if (engine::Runtime::exists())
                engine::Runtime::current().touches().setFocus(self, e.id);
        } else if (e.phase == engine::TouchPhase::Ended) {
            self->setAlpha(1);
            if (engine::Runtime::exists())
                engine::Runtime::current().touches().setFocus(nullptr, e.id);
            // The event is in content coordinates and the bounds in the group's own, so the point
            // is converted first. The action runs last, with the alpha and the focus already given
            // back.
            const engine::Point p = self->contentToLocal({e.x, e.y});
            if (self->localBounds().contains(p) && action) action();
        } else if (e.phase != engine::TouchPhase::Moved) {
            // Any other phase, such as a cancelled touch, restores the button without running the
            // action.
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
    auto f = engine::native::newTextField(kOffScreen, kOffScreen, 200,
                                          fieldHeightFor(type().changerField));
    f->fontSize = type().changerField.size;
    f->placeholder = "0.0";
    f->inputType = "decimal";
    f->textColor = palette().field.changerField.text;
    f->placeholderColor = palette().field.changerField.placeholder;
    f->hasBackground = false;
    f->returnKey = "done";
    f->align = align.empty() ? "center" : align;
    if (onSubmit)
        f->addInputListener([onSubmit = std::move(onSubmit)](const engine::InputEvent& e) {
            // Other phases are dropped, so text that is typed but not submitted goes unreported.
            if (e.phase == engine::InputPhase::Submitted) onSubmit(e);
        });
    return f;
}

std::shared_ptr<engine::NativeField> getLoginEmailField(InputListener listener) {
    return loginField("Type your email here", false, "next", std::move(listener));
}

std::shared_ptr<engine::NativeField> getLoginPassField(InputListener listener) {
    // The stars are only the placeholder; masking what is typed comes from the second argument.
    auto f = loginField("**********", true, "done", std::move(listener));
    f->accessName = "Password";  // the placeholder's stars say nothing to a screen reader
    return f;
}

}  // namespace ui::CElements
