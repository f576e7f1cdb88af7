#pragma once

// "Recent Clients": the provider's recent clients with their status and frequency, searched by
// name, site or phone, with buttons to text or call a client and to create an order for one.
//
// Every show asks the server afresh; only the latest request's answer is used. A failed load
// tells why and goes back to the dashboard.

#include <memory>
#include <string>
#include <vector>

#include "core/AnswerGuard.h"
#include "core/SceneNames.h"
#include "engine/widget/Button.h"
#include "models/ClientModel.h"
#include "ui/clients/ClientsController.h"
#include "ui/common/OverlayHooks.h"
#include "ui/common/SearchField.h"
#include "ui/common/SimpleList.h"
#include "ui/common/topbar.h"

class ClientsView : public ui::AppScene {
  public:
    static inline const std::string kSceneName = kClientsScene;
    static inline const std::string kTitle = "Recent Clients";
    static inline const std::string kSearchHint = "Search clients";
    static constexpr double kSearchWidth = 300;

    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;

    // The search as the field reports its end: an empty text shows every client.
    void applySearch(const std::string& text);
    // The buttons of a client's row.
    void addOrder(const ClientModel& client);
    static void textClient(const ClientModel& client);
    static void callClient(const ClientModel& client);

    const std::vector<ClientModel>& clients() const { return clients_; }
    ui::SimpleList& list() const { return *list_; }
    ui::SearchField& searchField() const { return *search_; }

  private:
    void buildList(double top);
    void load();
    void showClients(const std::vector<ClientModel>& clients);
    static void openAddOrder(const ClientModel& client);

    ClientsController controller_;
    std::vector<ClientModel> clients_;
    std::shared_ptr<ui::TopBar> bar_;
    std::shared_ptr<engine::widget::Button> back_;
    std::shared_ptr<ui::SearchField> search_;
    std::shared_ptr<ui::SimpleList> list_;
    // An answer to an earlier show's load, or to one the screen was left during, changes
    // nothing.
    AnswerGuard shown_;
    bool loading_ = false;
};
