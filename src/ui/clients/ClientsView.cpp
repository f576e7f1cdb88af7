/*
 * Shows the loaded clients as rows, narrows them by search and carries out the row buttons.
 * create() builds the widgets; show() opens a new round on shown_ and loads, and hide() closes the
 * round so that a late answer is ignored. clients_ keeps the full loaded list, while the list
 * widget gets JSON records of the clients to be seen, and each row turns its record back into a
 * ClientModel.
 */
#include "ui/clients/ClientsView.h"

#include "core/Globals.h"
#include "core/Navigation.h"
#include "core/UtilsActions.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "models/UserModel.h"
#include "ui/clients/ClientRules.h"
#include "ui/clients/ListItem.h"
#include "ui/common/CElements.h"
#include "ui/common/DisplayHelpers.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"

using nlohmann::json;

void ClientsView::create(const engine::SceneParams&) {
    const ui::ScreenMetrics s = ui::screen();
    ui::addScreenBackground(view(), ui::palette().screenGround);
    const double barBottom = s.statusBarHeight + 100;
    buildList(barBottom + 10);

    bar_ = ui::topbar::create(view(), kTitle);
    // The title moves left to make room for the search field.
    bar_->top_txt->setAnchor(0, 0.5);
    bar_->top_txt->setX(s.screenLeft + 130);
    back_ = ui::CElements::getBackButton([] { gotoScene(kDashboardScene); });
    back_->setY(s.statusBarHeight + 50);
    view()->insert(back_);

    // Wired in create() and used across shows, so it is tied to the screen's life; load() uses
    // bind() instead, for callbacks that belong to one show.
    search_ = ui::SearchField::createApplying(
        kSearchHint, shown_.whileAlive([this](const std::string& text) { applySearch(text); }),
        kSearchWidth);
    search_->setPosition(s.screenRight - kSearchWidth / 2 - 20, s.statusBarHeight + 50);
    view()->insert(search_);
}

void ClientsView::buildList(double top) {
    const ui::ScreenMetrics s = ui::screen();
    ui::ListStyle style;
    // The height follows the width: a screen 750 wide gives 780 * 0.303, about 236.
    style.height = (s.screenWidth + 30) * 0.303;
    style.color = ui::palette().clearRow;
    ui::ListOptions options;
    options.empty_hint = "No clients found";
    options.has_lines = false;
    ui::RowModule row;
    ui::clients::ListItem::Actions actions;
    actions.addOrder = shown_.whileAlive([this](const ClientModel& c) { addOrder(c); });
    actions.text = textClient;
    actions.call = callClient;
    row.build = [actions](const engine::GroupRef& group, const json& item, ui::RowSize size) {
        ui::clients::ListItem::build(group, ClientModel(item), size, actions);
    };
    list_ = ui::SimpleList::create({s.screenLeft, top, s.screenWidth, s.screenBottom - top},
                                   std::move(style), std::move(options), std::move(row));
    list_->id = "clientsList";
    view()->insert(list_);
}

void ClientsView::show(engine::Phase phase, const engine::SceneParams&) {
    if (phase != engine::Phase::Will) return;
    // begin() has to precede load(), whose callbacks are bound to the show then running.
    shown_.begin();
    search_->onShow();
    load();
}

void ClientsView::hide(engine::Phase phase) {
    if (phase == engine::Phase::Will) {
        // The answer of a load under way is no longer waited for.
        shown_.end();
        // Once the round has ended the load's own callbacks no longer switch the indicator off, so
        // it is done here, and only if this screen's load is still out.
        if (loading_) engine::native::setActivityIndicator(false);
        loading_ = false;
        return;
    }
    search_->onHide();
}

void ClientsView::load() {
    // Emptied at once, so a search made while the load runs finds none of the earlier show's
    // clients.
    clients_.clear();
    if (!globalUserModel) return;
    loading_ = true;
    engine::native::setActivityIndicator(true);
    controller_.getClientsList(
        *globalUserModel, shown_.bind([this](const std::vector<ClientModel>& clients, RequestId) {
            loading_ = false;
            engine::native::setActivityIndicator(false);
            clients_ = clients;
            showClients(clients_);
        }),
        shown_.bind([this](const std::string& message, RequestId) {
            loading_ = false;
            engine::native::setActivityIndicator(false);
            // Any answer to the alert leads to the dashboard, since the event is not looked at;
            // bind() stops that when the screen was left first.
            engine::native::showAlert(
                "Error", message, {"Ok"},
                shown_.bind([](const engine::AlertEvent&) { gotoScene(kDashboardScene); }));
        }));
}

void ClientsView::showClients(const std::vector<ClientModel>& clients) {
    json items = json::array();
    for (const ClientModel& c : clients) items.push_back(c.toRecord());
    list_->setData(items);
}

void ClientsView::applySearch(const std::string& text) {
    // Filters the full list, not the rows on show, so shortening the text brings clients back.
    showClients(ui::clients::matchingClients(clients_, text));
}

void ClientsView::addOrder(const ClientModel& client) {
    using ui::clients::AddOrderStep;
    switch (ui::clients::addOrderStep(client)) {
        case AddOrderStep::Open:
            openAddOrder(client);
            return;
        case AddOrderStep::Suspended:
            engine::native::showAlert("Client Suspended", ui::clients::suspendedMessage(client),
                                      {"Got it"});
            return;
        case AddOrderStep::Weekly:
            // Buttons count from 1, so 2 is Continue, and any other answer does nothing. The
            // client is copied because the answer comes after this call has returned.
            engine::native::showAlert("Weekly Client", ui::clients::weeklyMessage(client),
                                      {"Go Back", "Continue"},
                                      [client](const engine::AlertEvent& e) {
                                          if (e.pressed(2)) openAddOrder(client);
                                      });
            return;
        case AddOrderStep::Nothing:
            return;
    }
}

void ClientsView::openAddOrder(const ClientModel& client) {
    engine::SceneOptions options;
    // AddOrderView::show() looks the record up by this same key; without it the form has no client
    // and cannot be sent.
    options.params = {{"clientModel", client.toRecord()}};
    gotoScene(kAddOrderScene, options);
}

void ClientsView::textClient(const ClientModel& client) {
    // For a client without a phone number the tap does nothing.
    if (auto phone = client.phone()) Utils::sendSMS(*phone);
}

void ClientsView::callClient(const ClientModel& client) {
    if (auto phone = client.phone()) Utils::makeCall(*phone);
}
