#pragma once

// My orders: every order the provider has accepted, under a tab of open orders (earliest first)
// and a tab of history (latest first), with a search over them. A tap opens the order on the
// order screen, which comes back here.
//
// Every show asks the server afresh and selects the tab the provider last chose (kept in
// data_obj's myorders_tab for the run); only the latest request's answer is used. A refused or
// failed load shows the tab empty. The search applies when the field's editing ends or its
// return key is pressed; choosing a tab clears it.
//
// The last good answer (kept per provider) shows at once while the fresh load runs; a load that
// fails for lack of network leaves it on screen under the band "Offline — as of 10:42".

#include <memory>
#include <string>
#include <vector>

#include "core/AnswerGuard.h"
#include "core/LatestOnly.h"
#include "core/SceneNames.h"
#include "engine/widget/Button.h"
#include "models/OrderBatch.h"
#include "ui/common/OfflineBand.h"
#include "ui/common/OrderRowsList.h"
#include "ui/common/OverlayHooks.h"
#include "ui/common/SearchField.h"
#include "ui/common/topbar.h"
#include "ui/myOrders/ListBar.h"

namespace myOrders {

class ordersView : public ui::AppScene {
  public:
    static inline const std::string kSceneName = kMyOrdersScene;

    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;

    // "My Requests" where the site's word is "Service Request", else "My <word>s".
    static std::string title();
    // The search as the field reports its end.
    void applySearch(const std::string& text);
    // A list reply, as the answer to the latest load (what the request's callback does).
    void receive(const std::string& replyText);

    ui::OrderRowsList& list() const { return *list_; }
    ListBar& tabBar() const { return *tabBar_; }
    ui::SearchField& searchField() const { return *search_; }
    const std::vector<BatchOrder>& workingList() const { return working_; }
    bool loading() const { return waiting_; }

  private:
    void buildSearch();
    void load();
    void onAnswer(LatestOnly::Tag tag, const std::string& text);
    void onNoNetwork(LatestOnly::Tag tag);
    // The kept answer, drawn before the load's; false when there is none.
    bool showKept();
    // The tab's action: the tab's orders of `source` (the working list, or the search's part).
    void showTab(int tab, const std::vector<BatchOrder>& source);
    void selectTab(int tab);

    std::shared_ptr<ui::OrderRowsList> list_;
    std::shared_ptr<ui::TopBar> bar_;
    std::shared_ptr<ListBar> tabBar_;
    std::shared_ptr<ui::SearchField> search_;
    std::shared_ptr<ui::OfflineBand> band_;
    std::optional<double> keptAt_;  // the rows shown are the kept answer of that time
    std::shared_ptr<engine::widget::Button> back_;
    std::vector<BatchOrder> working_;
    // An answer to an earlier load, or to one the screen was left during, changes nothing.
    LatestOnly loads_;
    bool waiting_ = false;
    AnswerGuard shown_;
};

}  // namespace myOrders
