#pragma once

// All orders of the provider's site, highest order number first, twenty to a page: "Load More"
// at the end asks for the next page, the refresh button starts again from the first. A tap
// opens the order on the order screen, which comes back here. A refused or failed page keeps
// the rows shown and the page count; a page asked for before a refresh changes nothing.

#include <memory>
#include <string>

#include "core/AnswerGuard.h"
#include "core/SceneNames.h"
#include "engine/widget/Button.h"
#include "ui/allOrders/PagedOrders.h"
#include "ui/common/OrderRowsList.h"
#include "ui/common/OverlayHooks.h"
#include "ui/common/topbar.h"

namespace allOrders {

class ordersView : public ui::AppScene {
  public:
    static inline const std::string kSceneName = kAllOrdersScene;

    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;

    // "All <word>s".
    static std::string title();
    // The refresh button and the load-more row.
    void refresh();
    void loadMore();

    ui::OrderRowsList& list() const { return *list_; }
    const PagedOrders& pages() const { return pages_; }

  private:
    void load(const PagedOrders::Request& request);
    void onAnswer(const PagedOrders::Request& request, const std::string& text);

    std::shared_ptr<ui::OrderRowsList> list_;
    std::shared_ptr<ui::TopBar> bar_;
    std::shared_ptr<engine::widget::Button> back_, refresh_;
    PagedOrders pages_;
    // Pages answered after the screen was left change nothing.
    AnswerGuard shown_;
};

}  // namespace allOrders
