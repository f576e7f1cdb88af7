/*
 * Fills a row's group from a client and a size: box and bar first, then the text lines, then the
 * buttons. build() picks the status colour once and hands it to both the bar and the status text,
 * so the two cannot differ. Nothing is remembered between calls, and positions are measured within
 * the row.
 */
#include "ui/clients/ListItem.h"

#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/TypeScale.h"

namespace ui::clients::ListItem {

namespace {

constexpr double kLeft = 45, kButtonSize = 70, kButtonGap = 20, kEdge = 30;

// The anchor puts x at the text's left edge and y at its middle. The text is returned so that
// build() can still cut the name to fit.
std::shared_ptr<engine::Text> addLine(const engine::GroupRef& row, const std::string& text,
                                      const engine::FontSpec& font, const engine::Color& color,
                                      double y) {
    auto t = engine::display::newText(text, font);
    t->setColor(color);
    t->setAnchor(0, 0.5);
    t->setPosition(kLeft, y);
    row->insert(t);
    return t;
}

// The order box, and the status bar at its left edge in the given colour.
void addBackground(const engine::GroupRef& row, RowSize size, const engine::Color& status) {
    if (auto box = engine::display::newImage("new-images/order-box.png")) {
        // Stretches the image to leave 10 units at each side and 5 above and below: in a row 750
        // wide, an image 365 wide gets a scale of 2. The floor of 1.0 rules out dividing by zero.
        box->setScale((size.width - 20) / std::max(1.0, box->width()),
                      (size.height - 10) / std::max(1.0, box->height()));
        box->setPosition(size.width / 2, size.height / 2);
        row->insert(box);
    }
    auto bar = engine::display::newRect(8, size.height - 50);
    bar->setPosition(18, size.height / 2);
    bar->setFillColor(status);
    row->insert(bar);
}

void addButtons(const engine::GroupRef& row, const ClientModel& client, RowSize size,
                const Actions& actions) {
    // The row is rebuilt whenever it comes into view: each button keeps its own copy.
    auto bind = [&client](const std::function<void(const ClientModel&)>& action) {
        // Captured by value because the client that ClientsView's row builder passes is a
        // temporary, gone once build() has returned.
        return [action, client] {
            if (action) action(client);
        };
    };
    const CElements::Button buttons[] = {CElements::getClientsPlusButton(bind(actions.addOrder)),
                                         CElements::getClientsSMSButton(bind(actions.text)),
                                         CElements::getClientsCallButton(bind(actions.call))};
    // Runs from the right: in a row 750 wide the centres are at 685, 595 and 505.
    double x = size.width - kEdge - kButtonSize / 2;
    for (const auto& b : buttons) {
        b->setPosition(x, size.height - kEdge - kButtonSize / 2);
        row->insert(b);
        x -= kButtonSize + kButtonGap;
    }
}

}  // namespace

engine::Color statusColor(const ClientModel& client) {
    return client.status() == 0.0 ? palette().text.activeClient : palette().text.inactiveClient;
}

void build(const engine::GroupRef& row, const ClientModel& client, RowSize size,
           const Actions& actions) {
    const engine::Color status = statusColor(client);
    addBackground(row, size, status);

    const Palette& p = palette();
    const TypeScale& t = type();
    auto name = addLine(row, client.get_name(), t.clientName, p.text.clientName, 50);
    trimText(*name, size.width - 150);
    // The lines below the name are not cut to a width; a client without a site name still gets its
    // line, with nothing after the colon.
    addLine(row, "Frequency: " + client.get_frequency(), t.clientDetail, p.text.clientDetail, 100);
    addLine(row, "Brand: " + client.sitename().value_or(""), t.clientDetail, p.text.clientDetail,
            142);
    addLine(row, client.get_status_string(), t.clientStatus, status, size.height - 60);
    addButtons(row, client, size, actions);
}

}  // namespace ui::clients::ListItem
