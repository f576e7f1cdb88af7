/*
 * Builds the parts of the head once and lays them out anew for each order. setOrderModel fills the
 * texts first, because the lines are stacked by their measured heights, then puts the map button
 * under them and sizes the band around it all. The icon comes separately, and the layout counts on
 * its fixed slot, so a late image moves nothing.
 */
#include "ui/newOrder/OrderHead.h"

#include "engine/display/Image.h"
#include "engine/native/System.h"
#include "models/AddressModel.h"
#include "models/CustomerModel.h"
#include "ui/common/CElements.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace newOrder {

namespace {
constexpr double kTop = 30, kLineGap = 12, kMapGap = 25, kBottomGap = 30;
}

std::shared_ptr<OrderHead> OrderHead::create() {
    auto head = std::make_shared<OrderHead>();
    head->name = "OrderHead";
    head->build();
    return head;
}

// The icon slot with 30 on either side: 30 + 210 + 30 = 270.
double OrderHead::textLeft() const {
    return 30 + kIconWidth + 30;
}

// A wrapped line ends 30 short of the right edge: on a screen 750 wide it wraps at 750 - 270 - 30
// = 450. The text starts empty and is filled by setOrderModel.
std::shared_ptr<engine::Text> OrderHead::addLine(const engine::FontSpec& font,
                                                 const engine::Color& color, bool wrapped) {
    const double wrap = ui::screen().screenWidth - textLeft() - 30;
    auto t = engine::display::newText("", font, wrapped ? wrap : 0, 0, "left");
    t->setColor(color);
    t->setAnchor(0, 0);
    insert(t);
    return t;
}

void OrderHead::build() {
    const double width = ui::screen().screenWidth;
    // Inserted first so that it lies behind the rest; the height of 100 lasts until setOrderModel
    // sizes the band to its content.
    band_ = engine::display::newRect(width, 100);
    band_->setAnchor(0, 0);
    band_->setFill(engine::Paint::solid(ui::palette().newOrderHead));
    insert(band_);
    icon_ = ui::RemoteImage::create();
    icon_->setFrameSize(kIconWidth, kIconWidth);
    icon_->setImageAnchor(0, 0);
    icon_->setPosition(30, kTop);
    // Named for the driver and the tests: whether an icon shows.
    icon_->setOnShown([](const std::shared_ptr<engine::Image>& image, const std::string&,
                         const std::string&) { image->name = "brand icon"; });
    insert(icon_);
    const ui::Palette& p = ui::palette();
    const ui::TypeScale& t = ui::type();
    name_ = addLine(t.newOrderName, p.text.newOrderName);
    // One line, so the city icon can follow it.
    commercial_ = addLine(t.newOrderLine, p.text.newOrderCommercial, false);
    pickup_ = addLine(t.newOrderLine, p.text.newOrderAddress);
    delivery_ = addLine(t.newOrderLine, p.text.newOrderAddress);
    // May come back null, so each use of city_ is guarded.
    city_ = engine::display::newImage("img/city.png");
    if (city_) {
        city_->setAnchor(0, 0.5);
        insert(city_);
    }
    mapButton_ = ui::CElements::getOrderMapButton([this] { openMap(); });
    insert(mapButton_);
}

void OrderHead::setOrderModel(const OrderModel& order) {
    const CustomerModel* customer = order.customer();
    const bool commercial = customer && customer->is_commercial();
    const AddressModel* pickup = order.address();
    const AddressModel* delivery = order.delivery_address();
    name_->setText(order.name().value_or(""));
    commercial_->setText(commercial ? customer->commercial_account().value_or("") : "");
    pickup_->setText("Pickup: " + (pickup ? pickup->to_string() : std::string()));
    delivery_->setText(delivery ? "Delivery: " + delivery->to_string() : "");
    mapLink_ = pickup ? pickup->to_map_string(delivery) : "";

    // An empty line gets a position but takes no room. With a name 40 high and no commercial
    // account, the pickup line starts at 30 + 40 + 12 = 82, where the empty line also sits.
    double y = kTop;
    for (const auto& line : {name_, commercial_, pickup_, delivery_}) {
        line->setPosition(textLeft(), y);
        if (!line->text().empty()) y += line->height() + kLineGap;
    }
    if (city_) {
        city_->setVisible(commercial);
        city_->setPosition(textLeft() + commercial_->width() + 12,
                           commercial_->y() + commercial_->height() / 2);
    }
    // y already includes the gap after the last filled line, so that gap is taken back and the
    // larger one used: with y at 200 the button's top is at 200 - 12 + 25 = 213. The pickup line
    // is never empty, so there is always a gap to take back.
    const double buttonHalf = mapButton_->contentHeight() / 2;
    mapButton_->setPosition(textLeft() + mapButton_->contentWidth() / 2,
                            y - kLineGap + kMapGap + buttonHalf);
    // The icon slot ends at 30 + 210 = 240, so the band is at least 270 high however short the
    // texts are.
    const double bottom = std::max(mapButton_->y() + buttonHalf, kTop + kIconWidth) + kBottomGap;
    height_ = bottom;
    band_->setSize(ui::screen().screenWidth, bottom);
    // Told last, once height_ holds the new value that getHeight gives a parent laying itself out.
    if (auto* u = dynamic_cast<ui::Updatable*>(parent())) u->update();
}

void OrderHead::clearIcon() {
    icon_->clear();
}

void OrderHead::downloadIcon(const std::string& url) {
    icon_->download(url, "jpg");
}

void OrderHead::openMap() const {
    if (!mapLink_.empty()) engine::native::openURL(mapLink_);
}

}  // namespace newOrder
