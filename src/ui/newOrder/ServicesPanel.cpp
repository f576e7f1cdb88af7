/*
 * Runs one load at a time through its states: loadServices clears the last result, shows the
 * spinner and asks the controller, then onLoaded fills the list or onFailed puts up the message
 * and button. Each load takes a new number, and an answer carrying another number is ignored.
 * Every change of state ends in signalUpdate, so the row around the panel follows its height. The
 * rush flag should be set before the answer arrives, since the rows are drawn then.
 */
#include "ui/newOrder/ServicesPanel.h"

#include "engine/core/Engine.h"
#include "engine/display/Image.h"
#include "engine/widget/Turning.h"
#include "modules/order/OrderController.h"
#include "ui/common/CElements.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"
#include "ui/newOrder/RowsContainer.h"

namespace newOrder {

namespace {
constexpr double kErrorGap = 10, kButtonSize = 100;
}

std::shared_ptr<ServicesPanel> ServicesPanel::create(OrderController& controller) {
    auto panel = std::make_shared<ServicesPanel>(controller);
    panel->build();
    return panel;
}

void ServicesPanel::build() {
    name = "ServicesPanel";
    list_ = ServicesList::create();
    insert(list_);
    loaderSlot_ = engine::Group::create();
    insert(loaderSlot_);
    error_ = engine::display::newText("", ui::type().servicesError, ServicesListItem::textWidth(),
                                      0, "left");
    error_->setColor(ui::palette().text.servicesError);
    error_->setAnchor(0, 0);
    error_->setVisible(false);
    insert(error_);
    // The two slots hold fixed places among the children, so the spinner and the button can come
    // and go without disturbing the rest.
    buttonSlot_ = engine::Group::create();
    insert(buttonSlot_);
}

void ServicesPanel::setRush(const nlohmann::json& value) {
    list_->setRush(value);
}

void ServicesPanel::loadServices(const OrderModel& order) {
    const std::uint64_t load = ++load_;
    list_->setData({});
    error_->setVisible(false);
    buttonSlot_->removeChildren();
    refresh_.reset();
    removeSpinner();
    spinner_ = engine::display::newImage("images/Splash/spinner@2x.png");
    if (spinner_) {
        spinner_->setTint(ui::palette().spinnerOnLight);
        spinner_->setScale(0.8);
        // The emptied list is 60 high, so y = 30 puts the spinner in its middle.
        spinner_->setPosition(150, ServicesList::kMinHeight / 2);
        loaderSlot_->insert(spinner_);
        engine::widget::turnWhileShown(spinner_, 10);
    }
    // emplace destroys the held order before copying, so copying order_ onto itself would read a
    // dead object; comparing addresses prevents that.
    if (!order_ || &*order_ != &order) order_.emplace(order);  // a refresh passes order_ itself
    controller_.getServicesList(
        order,
        [this, load](std::vector<ServiceOriginModel> services) {
            onLoaded(load, std::move(services));
        },
        [this, load](const std::string& message) { onFailed(load, message); });
    signalUpdate();
}

void ServicesPanel::onLoaded(std::uint64_t load, std::vector<ServiceOriginModel> services) {
    // If load 2 starts before load 1 is answered, load_ is 2 and the first answer stops here,
    // leaving the second one's spinner alone.
    if (load != load_) return;
    removeSpinner();
    list_->setData(services);
    // The callback runs with the new rows in place but before the container has heard of the new
    // height.
    if (onLoaded_) onLoaded_();
    signalUpdate();
}

void ServicesPanel::onFailed(std::uint64_t load, const std::string& message) {
    if (load != load_) return;
    error_->setText(message);
    // The list was emptied when the load began, so the message lands at 60 + 10 = 70.
    error_->setPosition(0, list_->getHeight() + kErrorGap);
    error_->setVisible(true);
    removeSpinner();
    // The button goes away with its tap: after the tap's event, not inside it.
    std::weak_ptr<engine::DisplayObject> self = ref();
    refresh_ = ui::CElements::getRefreshButton([this, self] {
        // The panel may be gone by the time the posted action runs, so the weak pointer is checked
        // before any member is touched.
        engine::loop().post([this, self] {
            if (self.expired()) return;
            buttonSlot_->removeChildren();
            refresh_.reset();
            if (order_) loadServices(*order_);
        });
    });
    // The top bar's white arrow, in the spinner's colour so it shows on the light row.
    for (const auto& look : refresh_->children())
        if (auto image = std::dynamic_pointer_cast<engine::Image>(look))
            image->setTint(ui::palette().spinnerOnLight);
    // A message at 70 that is 40 high ends at 110, so the button's centre goes to 170 and it spans
    // 120 to 220.
    refresh_->setPosition(kButtonSize / 2,
                          error_->y() + error_->height() + kErrorGap + kButtonSize / 2);
    buttonSlot_->insert(refresh_);
    signalUpdate();
}

void ServicesPanel::removeSpinner() {
    if (spinner_) spinner_->removeSelf();
    spinner_.reset();
}

double ServicesPanel::getHeight() const {
    double height = list_->getHeight();
    // The message's y already contains the list's height, so this replaces the sum instead of
    // adding to it. With the message at 70, 40 high, and the button, the result is 120 + 110 =
    // 230.
    if (error_->isVisible()) height = error_->y() + error_->height() + kErrorGap;
    if (refresh_) height += kButtonSize + kErrorGap;
    return height;
}

void ServicesPanel::signalUpdate() {
    // The panel's parent is the row's group, and that group's parent is the container. Until the
    // panel sits in a row, nothing is reported.
    engine::DisplayObject* row = parent();
    auto* rows = row ? dynamic_cast<RowsContainer*>(row->parent()) : nullptr;
    if (rows) rows->onItemHeightChangedByObject(this, getHeight());
}

}  // namespace newOrder
