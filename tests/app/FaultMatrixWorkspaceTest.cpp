// The rows of the fault matrix for the provider's workspace: saving the availability and loading
// the wallet.

#include "FaultMatrix.h"
#include "core/SceneNames.h"
#include "engine/native/System.h"
#include "ui/availability/AvailabilityView.h"
#include "ui/wallet/WalletView.h"

namespace faultmatrix {
namespace {

// Both flows start from here: the wallet flow passes it as its setup step, and the availability
// flow calls it before opening its own screen. Sign-in goes through the fault-free path, so the
// flow under test starts with a user on the dashboard.
void signedIn(FaultMatrix& m) {
    m.startApp();
    m.signInWithoutFaults();
    m.go(kDashboardScene);
}

// The last slot of the shown day: the one the availability row toggles.
GridButton* eveningSlot(FaultMatrix& m) {
    // Gives null when another scene is showing or the grid does not hold exactly 12 buttons, which
    // also keeps index 11 in range. The pointer is borrowed from the grid, so fetch it again after
    // the screen has been left.
    auto* view = m.scene<AvailabilityView>();
    if (!view || view->panel().grid().buttons().size() != 12) return nullptr;
    return view->panel().grid().buttons()[11].get();
}

// The title is compared first, so with a different alert, or none, nothing is pressed and the
// caller gets false. Settling before the return lets a caller check the outcome, or press the next
// alert, straight away.
bool pressAlert(FaultMatrix& m, const std::string& title, int button) {
    if (m.alertTitle() != title) return false;
    engine::native::pressAlertButton(button);
    m.rt->settle();
    return true;
}

Flow availabilitySave() {
    return {
        "availability-save",
        "users/times/update",
        [](FaultMatrix& m) {
            signedIn(m);
            m.go(kAvailabilityScene);
            GridButton* slot = eveningSlot(m);
            ASSERT_NE(slot, nullptr) << m.current();
            m.remembered = slot->isChecked() ? "off" : "on";
            slot->set(!slot->isChecked(), false);
        },
        [](FaultMatrix& m) {
            m.scene<AvailabilityView>()->leave();
            ASSERT_TRUE(pressAlert(m, "Confirmation", 1)) << m.alertTitle();
        },
        // The toggle stays, and so does the screen. A save that got no answer waits on the
        // phone, and the provider goes on as after a save.
        [](FaultMatrix& m, Fault fault) {
            if (keeps(fault)) {
                expectKeptAlert(m, "Server", "Times update failed.");
                EXPECT_EQ(m.current(), kDashboardScene);
                return;
            }
            ASSERT_EQ(m.current(), kAvailabilityScene);
            EXPECT_EQ(m.alertTitle(), "Server");
            EXPECT_EQ(m.alertMessage(), "Times update failed. Try again.");
            EXPECT_FALSE(engine::native::activityIndicatorOn());
            EXPECT_TRUE(m.scene<AvailabilityView>()->controller().isChanged());
            ASSERT_NE(eveningSlot(m), nullptr);
            EXPECT_EQ(eveningSlot(m)->isChecked(), m.remembered == "on");
        },
        // After the notice the screen stays as it was; leaving again asks again (a kept save
        // goes by itself).
        [](FaultMatrix& m) {
            if (keeps(m.fault)) return letTheOutboxSend(m);
            ASSERT_TRUE(pressAlert(m, "Server", 1));
            EXPECT_EQ(m.alertTitle(), "");
            EXPECT_EQ(m.current(), kAvailabilityScene);
            m.scene<AvailabilityView>()->leave();
            ASSERT_TRUE(pressAlert(m, "Confirmation", 1)) << m.alertTitle();
        },
        // Saved: the dashboard, and the slot as toggled when the screen loads it again.
        [](FaultMatrix& m) {
            EXPECT_EQ(m.alertTitle(), "");
            EXPECT_EQ(m.current(), kDashboardScene);
            m.go(kAvailabilityScene);
            ASSERT_NE(eveningSlot(m), nullptr) << m.current();
            EXPECT_EQ(eveningSlot(m)->isChecked(), m.remembered == "on");
            EXPECT_FALSE(m.scene<AvailabilityView>()->controller().isChanged());
            if (keeps(m.fault)) expectLandedOnce(m, "users/times/update");
        },
    };
}

// Opening the screen is itself the trigger here, as the wallet requests its transactions on entry.
Flow walletLoad() {
    return {
        "wallet",
        "wallet/transactions",
        signedIn,
        [](FaultMatrix& m) { m.go(kWalletScene); },
        // Nothing made up: no rows where none arrived.
        [](FaultMatrix& m, Fault fault) {
            auto* wallet = m.scene<WalletView>();
            ASSERT_NE(wallet, nullptr) << m.current();
            EXPECT_EQ(m.alertTitle(), "Error");
            // Unlike the failed save with its fixed text, this message depends on the fault
            // injected.
            EXPECT_EQ(m.alertMessage(), systemFailureText(fault));
            EXPECT_FALSE(engine::native::activityIndicatorOn());
            EXPECT_TRUE(wallet->list().data().empty());
        },
        [](FaultMatrix& m) { EXPECT_EQ(m.run("alert OK\ntap refreshBtn.png\nsettle\n"), ""); },
        [](FaultMatrix& m) {
            auto* wallet = m.scene<WalletView>();
            ASSERT_NE(wallet, nullptr) << m.current();
            EXPECT_EQ(m.alertTitle(), "");
            EXPECT_FALSE(wallet->list().data().empty());
        },
    };
}

// The table is built on the first call, so it does not depend on the order in which static objects
// are set up.
const std::vector<Flow>& workspaceFlows() {
    static const std::vector<Flow> table = {availabilitySave(), walletLoad()};
    return table;
}

// Combine pairs both flows with each entry of faults(), so a new flow in the table gets the whole
// set of faults without further code.
INSTANTIATE_TEST_SUITE_P(Workspace, FaultMatrix,
                         ::testing::Combine(::testing::ValuesIn(workspaceFlows()),
                                            ::testing::ValuesIn(faults())),
                         caseName);

}  // namespace
}  // namespace faultmatrix
