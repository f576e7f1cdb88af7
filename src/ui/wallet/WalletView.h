#pragma once

// "My Wallet": the available and pending balances, the wallet's transactions and the cash-out.
// Only the latest load is shown: an answer to a load sent before a later load or before a
// cash-out answered changes nothing, so an old balance never comes back. A cash-out is sent
// once however often the button is tapped; the balance shown after it is the server's.

#include <memory>
#include <optional>
#include <string>

#include "core/AnswerGuard.h"
#include "core/LatestOnly.h"
#include "engine/composer/Scene.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"
#include "models/WalletModel.h"
#include "ui/common/OfflineBand.h"
#include "ui/common/SimpleList.h"
#include "ui/common/topbar.h"
#include "ui/wallet/WalletController.h"

class WalletView : public engine::Scene {
  public:
    static inline const std::string kTitle = "My Wallet";

    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;

    // The refresh button and every show.
    void load();
    // The transfer button.
    void cashOut();
    // A touch on a transaction row.
    void openTransaction(const nlohmann::json& record);

    const std::optional<WalletModel>& wallet() const { return wallet_; }
    engine::Text& availableText() const { return *available_; }
    engine::Text& pendingText() const { return *pending_; }
    ui::SimpleList& list() const { return *list_; }
    bool cashingOut() const { return cashingOut_; }

  private:
    static std::string walletKey();
    std::shared_ptr<ui::OfflineBand> band_;
    std::optional<double> keptAt_;
    double lastLoaded_ = 0;
    void buildBalanceBox(double top);
    void buildList(double top);
    void apply(const WalletModel& wallet);
    void writeBalances(double available, double pending);
    void cashedOut(const nlohmann::json& result);

    WalletController controller_;
    std::optional<WalletModel> wallet_;
    std::shared_ptr<ui::TopBar> bar_;
    std::shared_ptr<engine::widget::Button> back_, refresh_, transfer_;
    std::shared_ptr<engine::Text> available_, pending_;
    std::shared_ptr<ui::SimpleList> list_;
    // The latest load's answer counts, shown or not; alerts only while the screen is shown.
    LatestOnly loads_;
    AnswerGuard shown_;
    bool cashingOut_ = false;
};
