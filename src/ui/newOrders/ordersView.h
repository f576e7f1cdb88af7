#pragma once

// The new orders of the provider's location: the orders nobody has accepted yet, earliest pickup
// first. A tap opens one on the new-order screen, where it is accepted or declined.
//
// Every show and every refresh asks the server afresh; only the latest request's answer is
// used, and until it arrives (or when it is refused) the rows of the previous load stay.
// While the list shows, the session's watch looks again by itself and each look it gets
// redraws the list. The last good answer (kept per provider) shows at once on a first visit;
// a load that fails for lack of network leaves the rows under "Offline — as of 10:42".

#include <memory>
#include <string>
#include <vector>

#include "core/AnswerGuard.h"
#include "core/LatestOnly.h"
#include "engine/widget/Button.h"
#include "models/OrderBatch.h"
#include "modules/system/Routes.h"
#include "ui/common/OfflineBand.h"
#include "ui/common/OrderRowsList.h"
#include "ui/common/OverlayHooks.h"
#include "ui/common/topbar.h"

namespace newOrders {

class ordersView : public ui::AppScene {
  public:
    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;

    // The refresh button: the list is asked for again.
    void refresh();
    // The title: "New " and the site's word for an order, "s".
    static std::string title();

    ui::OrderRowsList* list() const { return list_.get(); }
    const std::vector<BatchOrder>& workingList() const { return working_; }

  private:
    void requestOrders();
    void onAnswer(LatestOnly::Tag tag, const std::shared_ptr<OrderBatch>& batch);
    void onNoNetwork(LatestOnly::Tag tag);
    // A look of the watch: the list as it now is.
    void onLook(const std::shared_ptr<OrderBatch>& batch);
    void showRows(const std::shared_ptr<OrderBatch>& batch);
    void open(const BatchOrder& order);

    std::shared_ptr<ui::OrderRowsList> list_;
    std::shared_ptr<ui::TopBar> bar_;
    std::shared_ptr<engine::widget::Button> back_, refresh_;
    std::vector<BatchOrder> working_;
    std::shared_ptr<ui::OfflineBand> band_;
    std::optional<double> keptAt_;
    std::uint64_t watchListener_ = 0, watchSession_ = 0;
    // An answer to an earlier request, or to one the screen was left during, changes nothing.
    LatestOnly loads_;
    bool waiting_ = false;
    AnswerGuard shown_;
};

}  // namespace newOrders
