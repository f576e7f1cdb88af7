/*
 * Lays out a titled screen with a back button and a scrolling column of image buttons. The
 * constructor inserts the background first, so that everything else lies above it, and records the
 * least scroll height; addButtons then stacks the buttons and sizes the scroll area from where the
 * last one ends.
 */
#include "ui/common/HelpFrame.h"

#include <algorithm>

#include "core/Navigation.h"
#include "core/ScreenMetrics.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/native/NativeField.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/topbar.h"

namespace ui {

std::string helpButtonImage(const std::string& imageName) {
    return "new-images/supportButtons/" + imageName + ".png";
}

HelpFrame::HelpFrame(const engine::GroupRef& parent, const std::string& title) {
    // The metrics are refreshed before they are read, as the whole layout below is computed from
    // this one copy.
    refreshScreenMetrics();
    const ScreenMetrics s = screen();
    auto bg = addScreenBackground(nullptr, palette().screenGround);
    bg->addTapListener([](const engine::TapEvent&) {
        engine::native::setKeyboardFocus(nullptr);
        return true;
    });
    bg->accessRole = engine::AccessRole::None;  // it only drops the keyboard
    parent->insert(bg);

    topbar::create(parent, title);

    auto back = CElements::getBackButton(nullptr);
    // The button's release handler is cleared so that the touch handler below alone decides where
    // it leads.
    back->onRelease = nullptr;
    back->onEvent = [](const engine::TouchEvent& e) {
        if (e.phase == engine::TouchPhase::Ended) gotoScene(kDashboardScene);
    };
    // Scales the button to 50 wide, so an image 200 wide gets 0.25. The lower bound of 1 avoids a
    // division by zero when the width is 0.
    const double scale = 50 / std::max(1.0, back->width());
    back->setScale(scale);
    back->setPosition(s.screenLeft + 50, s.statusBarHeight + 50);
    parent->insert(back);

    minScrollHeight_ = s.screenHeight - 140;
    scroll_ =
        CElements::getDefaultScrollView(s.screenLeft, s.statusBarHeight + 110, minScrollHeight_);
    parent->insert(scroll_);
}

// Call this once per frame: the column starts at kFirstTop on each call, so a second set would be
// laid over the first.
void HelpFrame::addButtons(const std::vector<HelpButton>& buttons) {
    const ScreenMetrics s = screen();
    const double maxWidth = s.screenWidth - 70;
    double top = kFirstTop;
    for (const HelpButton& b : buttons) {
        engine::widget::ImageButtonOptions o;
        o.defaultFile = helpButtonImage(b.imageName);
        o.onEvent = b.onEvent;
        o.onRelease = b.onRelease;
        o.id = b.imageName;
        auto button = engine::widget::newImageButton(o);
        button->name = b.imageName;
        if (button->width() > 0) {
            // Fitted with its proportions into the width.
            button->setScale(maxWidth / button->width());
        }
        // The position is the button's centre, and contentHeight is read after scaling. With top
        // at 50 and a scaled height of 200, the centre is at 150 and the next button starts at 50
        // + 200 + 30 = 280.
        button->setPosition(s.screenWidth / 2, top + button->contentHeight() / 2);
        scroll_->insert(button);
        buttons_.push_back(button);
        top += button->contentHeight() + kGap;
    }
    // The gap added after the last button is taken off again before the bottom margin of 20 is
    // added. A short or empty column still gets the full height of the view.
    const double lastBottom = buttons_.empty() ? 0 : top - kGap;
    scroll_->setScrollHeight(std::max(minScrollHeight_, lastBottom + 20));
}

}  // namespace ui
