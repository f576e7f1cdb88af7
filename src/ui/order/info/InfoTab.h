#pragma once

// Tab 2, "Info", of the order screen: who and where the order is for (head bar), buttons to
// call or text the client and to open directions, the client's rating, the pickup and delivery
// windows (which the provider may move while the order is open, once the client has agreed),
// the preferences, the client's warning, the account type, the promotion and the notes.
//
// Notes and photos go out through the tab's outbox (NoteOutbox): a failed one is kept and can
// be sent again, and leaving the screen while one is unsent asks first. Answers that arrive
// after the provider left the order (another order, another screen) change nothing on screen;
// a note or photo that failed meanwhile is told in an "Error" alert naming its order, wherever
// the provider is.

#include <memory>

#include "core/AnswerGuard.h"
#include "core/LatestOnly.h"
#include "engine/widget/Button.h"
#include "ui/order/OrderTab.h"
#include "ui/order/info/HeadBar.h"
#include "ui/order/info/NoteOutbox.h"
#include "ui/order/info/NotesList.h"
#include "ui/order/info/RateField.h"
#include "ui/order/info/RowsContainer.h"
#include "ui/order/info/TimeChange.h"

class OrderController;

namespace ui::info {

class InfoTab : public order::OrderTab {
  public:
    static std::shared_ptr<InfoTab> create(OrderController& controller, AnswerGuard& screen);
    InfoTab(OrderController& controller, AnswerGuard& screen);

    inline static const std::string kLoading = "Loading...";
    inline static const std::string kConfirmTitle = "Client Confirmation";
    inline static const std::string kConfirmMessage = "Is the client aware of this time change?";
    inline static const std::string kWarningTitle = "Warning";
    inline static const std::string kWarningMessage =
        "It is important to get the client's permission before making time changes on their "
        "order. Please contact the client before continuing.";
    inline static const std::string kDeliveryPickerTitle = "Delivery Date & Time";
    inline static const std::string kUnsentTitle = "Unsent Note";
    inline static const std::string kUnsentMessage =
        "A note or photo of this order has not been sent yet. Leave anyway?";

    void show(const order::OrderRef& order,
              const std::shared_ptr<engine::widget::ScrollView>& scroll,
              const order::ModelSetter& setModel) override;
    bool confirmLeave(std::function<void(bool leave)> answer) override;
    void outboxChanged() override;

    // The edit actions of the two windows.
    void changeTime(const std::string& field);
    void openNoteEditor();
    void loadNotes();

    NotesList* notesList() const { return notes_.get(); }
    RowsContainer* rows() const { return rows_.get(); }
    HeadBar* headBar() const { return head_.get(); }
    RateField* rateField() const { return rate_.get(); }
    NoteOutbox& outbox() { return *outbox_; }
    const std::shared_ptr<engine::widget::Button>& mapButton() const { return map_; }

  private:
    void build();
    void drawContacts(double top);
    void drawRows(double top);
    void addNotesRow();
    void updateScrollHeight();
    TimeChange::Steps timeSteps();
    void sendText(NoteOutbox::OrderId order, const std::string& text, NoteOutbox::Done done);
    void sendPhoto(NoteOutbox::OrderId order, const FileRecord& file, NoteOutbox::Progress progress,
                   NoteOutbox::Done done);
    void onOutbox(const NoteOutbox::Event& event);
    // The notes, photos and windows of the shown order waiting in the provider's outbox.
    void showWaiting();
    OrderModel withWaitingTimes(std::vector<std::string>* waitingRows) const;
    void openPhoto(const PhotoPlace& place);
    // Still on this order's info tab, as it was drawn (the drawing's tag).
    bool here(LatestOnly::Tag drawing) const;
    bool showingOrder(NoteOutbox::OrderId order) const;
    // A note or photo of an order not on screen failed: said wherever the provider is.
    static void tellFailedElsewhere(const NoteOutbox::Event& event);
    std::string orderKey() const;

    OrderController& controller_;
    AnswerGuard& screen_;
    order::OrderRef order_;
    std::shared_ptr<engine::widget::ScrollView> scroll_;
    order::ModelSetter setModel_;
    LatestOnly drawings_;
    double rowsTop_ = 0;
    std::vector<std::string> timesDrawn_;  // the rows drawn with a window waiting to be sent

    std::shared_ptr<HeadBar> head_;
    engine::GroupRef contacts_;
    std::shared_ptr<engine::widget::Button> call_, sms_, map_;
    std::shared_ptr<RateField> rate_;
    std::shared_ptr<RowsContainer> rows_;
    std::shared_ptr<NotesList> notes_;
    std::unique_ptr<NoteOutbox> outbox_;
    TimeChange timeChange_;
};

}  // namespace ui::info
