#pragma once

// "Add Order": a new order for one of the provider's recent clients (scene parameter
// clientModel, a client record), at the client's address on record. The provider picks a
// pick-up and a delivery slot and may add laundry preferences; the order is created, given to
// the provider, and can then be opened on the order screen.
//
// Every show starts from an empty form. The add-order button acts only while both slots are
// chosen, neither has passed and the delivery comes after the pick-up; it is busy from the
// confirmation until the outcome is known, so a second tap sends nothing. What was entered
// stays after a failure.

#include <memory>
#include <optional>
#include <string>

#include "core/AnswerGuard.h"
#include "core/SceneNames.h"
#include "engine/widget/Button.h"
#include "engine/widget/ScrollView.h"
#include "models/ClientModel.h"
#include "ui/clients/ClientsController.h"
#include "ui/clients/addOrder/OrderSubmission.h"
#include "ui/clients/addOrder/RowItem.h"
#include "ui/clients/addOrder/SlotRules.h"
#include "ui/common/OverlayHooks.h"
#include "ui/common/topbar.h"

class AddOrderView : public ui::AppScene {
  public:
    static inline const std::string kSceneName = kAddOrderScene;
    static inline const std::string kTitle = "Add Order";

    AddOrderView() : submission_(controller_) {}

    void create(const engine::SceneParams& params) override;
    void show(engine::Phase phase, const engine::SceneParams& params) override;
    void hide(engine::Phase phase) override;

    // The edit buttons: the date-and-hour picker, the preferences popup.
    void editPickup();
    void editDelivery();
    void editPreferences();
    // What the popups report.
    void choosePickup(double moment);
    void chooseDelivery(double moment);
    void confirmPreferences(const std::string& text);
    // The add-order button: asks for confirmation, then sends.
    void addOrder();

    bool canCreate() const { return check(false) == addOrder::SlotCheck::Ready; }
    bool busy() const { return submission_.busy() || confirming_; }
    const std::optional<double>& pickupTime() const { return pickup_; }
    const std::optional<double>& deliveryTime() const { return delivery_; }
    const std::optional<std::string>& preferences() const { return preferences_; }
    addOrder::RowItem& row(int index) const { return *rows_[static_cast<std::size_t>(index)]; }
    engine::widget::Button& activeButton() const { return *active_; }
    engine::widget::ScrollView& scrollView() const { return *scroll_; }

  private:
    void buildRows();
    // The slots' state; with warn, a problem is told in a "Warning" alert.
    addOrder::SlotCheck check(bool warn) const;
    void validate(bool warn);
    void placeButton();
    void send();
    void finished(const AnswerGuard::Ticket& shown, const addOrder::SubmissionOutcome& outcome);

    ClientsController controller_;
    addOrder::OrderSubmission submission_;
    std::optional<ClientModel> client_;
    std::optional<double> pickup_, delivery_;
    std::optional<std::string> preferences_;
    std::shared_ptr<ui::TopBar> bar_;
    std::shared_ptr<engine::widget::Button> back_, active_, disabled_;
    std::shared_ptr<engine::widget::ScrollView> scroll_;
    std::shared_ptr<addOrder::RowItem> rows_[4];
    // The outcome of a submission from an earlier show is not shown here.
    AnswerGuard shown_;
    bool confirming_ = false;
};
