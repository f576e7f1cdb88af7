#pragma once

// One constructor per widget that recurs across screens. Each builds a fresh element and gives
// it back unplaced unless noted; callers position it (usually through UIBuilder::add).

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/DisplayObject.h"
#include "engine/native/NativeField.h"
#include "engine/widget/Button.h"
#include "engine/widget/ScrollView.h"
#include "engine/widget/Switch.h"

namespace ui::CElements {

using Action = std::function<void()>;
using InputListener = std::function<void(const engine::InputEvent&)>;

using Button = std::shared_ptr<engine::widget::Button>;
using EventAction = std::function<void(const engine::TouchEvent&)>;

// The smallest touch target of a control: 48 points of the phone's screen, which shows the
// content area's 800 units across 411 points (a 1080-pixel phone at 2.625 pixels a point), so
// 94 units. The back, log-out and client buttons and the address rows' edit buttons draw less
// and take touches over this square around what they draw.
inline constexpr double kMinTouchTarget = 94;

// Image buttons with a release action.
Button getBackButton(Action action);
Button getLoginBackButton(Action action);
Button getLogoutButton(Action action);
Button getThinPlusButton(Action action);
Button getRefreshButton(Action action);
Button getLoginProceedButton(Action action);
Button getMapButton(Action action);
Button getOrderMapButton(Action action);
Button getOrderCallButton(Action action);
Button getOrderSMSButton(Action action);
Button getPlusButton(Action action);
Button getNewServiceButton(Action action);
Button getMinusButton(Action action);
Button getEditServiceButton(Action action);
Button getRushButton(Action action);
Button getAcceptButton(Action action);
Button getDeclineButton(Action action);
Button getDeleteButton(Action action);
Button getAttachmentButton(Action action);
Button getNotePlusButton(Action action);
Button getNoteCloseButton(Action action);
Button getTransferButton(Action action);
Button getTickButton(Action action);
Button getClientsPlusButton(Action action);
Button getClientsSMSButton(Action action);
Button getClientsCallButton(Action action);
// variant "active" or "disabled".
Button getAddOrderButton(const std::string& variant, Action action);

// Event buttons.
Button getEditButton(EventAction action);  // the action gets the Ended event
Button getWidgetButton(const std::string& defaultFile, const std::string& overFile, Action action);
// Every touch event of every phase goes to the handler.
Button getDashButton(const std::string& imageName, EventAction handler);

// Labelled buttons.
Button getLoadMoreButton(Action action);
// The scroll view that holds the button is not used by the button itself.
Button getStatusButton(const std::shared_ptr<engine::widget::ScrollView>& scrollView,
                       const std::string& label, Action action);
Button getLoginRestoreButton(Action action);

// An on/off switch (style "onOff", id "onOffSwitch"); the action runs when it is pressed.
std::shared_ptr<engine::widget::OnOffSwitch> getOnOffSwitch(
    std::function<void(const engine::widget::SwitchEvent&)> onPress);

// A vertical scroll view as wide as the screen, without background.
std::shared_ptr<engine::widget::ScrollView> getDefaultScrollView(
    double left, double top, double height, engine::widget::ScrollListener listener = nullptr);

// Paint records (see Paints.h): usable as the fill of any shape.
nlohmann::json getLoginGradient();
nlohmann::json getStartupPaint();

// The image and, right of it, "Cancel " and the site's word for an order. Dims while pressed.
engine::GroupRef getCancelOrderButton(Action action);

// Native single-line fields, created off-screen.
std::shared_ptr<engine::NativeField> getChangerInputField(
    const std::string& align = "center",
    std::function<void(const engine::InputEvent&)> onSubmit = nullptr);
std::shared_ptr<engine::NativeField> getLoginEmailField(InputListener listener);
std::shared_ptr<engine::NativeField> getLoginPassField(InputListener listener);

// Where freshly made native fields wait until their screen places them.
inline constexpr double kOffScreen = -10000;

}  // namespace ui::CElements
