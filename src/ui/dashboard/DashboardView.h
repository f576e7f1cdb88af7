#pragma once

// The provider's home screen: a grid of tiles, one per area the user may use, with the live
// count of new orders (the session's watch looks by itself while the app is in front); the band
// of what waits to be sent; sign-out, which asks first when something of the provider's is not
// sent; the forced move to the training guide; and a hidden long-press on the top bar that
// shows the screen metrics.

#include <memory>
#include <string>
#include <vector>

#include "core/AnswerGuard.h"
#include "core/Navigation.h"
#include "engine/composer/Scene.h"
#include "engine/loop/EventLoop.h"
#include "engine/widget/ScrollView.h"
#include "modules/guide/GuideController.h"
#include "ui/common/OutboxBand.h"
#include "ui/common/topbar.h"

class DashboardView : public engine::Scene {
  public:
    struct Tile {
        std::string image;
        std::string name;
        std::string scene;
        std::string tag;
        long counter = 0;
    };

    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;
    void destroy() override;

    // The tile table in display order, with the site's words for orders and clients.
    static std::vector<Tile> tileTable();
    // Removes the tiles and builds those the user may see, with the current counters.
    void layoutTiles();
    // The New orders counter from a getNewOrders answer, then a new layout.
    void onNewOrders(const nlohmann::json& envelope);
    void setNewOrdersCount(long count);
    // Moves to the guide when a required, active tutorial is not complete.
    void onTutorials(const std::vector<TutorialModel>& tutorials);
    void confirmLogout();
    // Sign-out with changes, drafts or photos not sent: "Send later" keeps them for this
    // provider's next sign-in, "Discard" drops them, "Cancel" stays.
    void askAboutUnsent(std::size_t unsent);
    inline static const std::string kUnsentTitle = "Unsent Changes";
    void showDebugInfo();

    static constexpr double kGestureMs = 2000;
    static constexpr double kGestureSlideLimit = 20;

    const std::vector<Tile>& tiles() const { return tiles_; }
    const std::vector<engine::GroupRef>& shownTiles() const { return shown_; }
    const std::shared_ptr<engine::widget::ScrollView>& scrollView() const { return scroll_; }
    const std::shared_ptr<ui::TopBar>& topBar() const { return bar_; }
    const engine::GroupRef& debugLayer() const { return debugLayer_; }

  private:
    void requestNewOrders();
    void requestTutorials();
    bool onBarTouch(const engine::TouchEvent& e);
    void checkGesture(double now);
    // The bar is no longer held: the hold gesture stops watching frames.
    void endPress();

    GuideController guide_;
    std::vector<Tile> tiles_;
    std::vector<engine::GroupRef> shown_;
    std::shared_ptr<engine::widget::ScrollView> scroll_;
    std::shared_ptr<ui::TopBar> bar_;
    std::shared_ptr<ui::OutboxBand> band_;
    std::uint64_t watchListener_ = 0, watchSession_ = 0;
    double barBottom_ = 0;
    engine::GroupRef debugLayer_;
    std::optional<double> pressTime_;
    engine::ListenerId frameCheck_ = 0;
    // Answers after the dashboard was left change nothing; the next showing asks again.
    AnswerGuard guard_;
};
