/*
 * Draws an order's head, contact buttons, rating, rows and notes, and sends the changes the
 * provider makes there. show redraws the tab from a model and starts a new drawing; late answers
 * are checked against that drawing and against the screen's guard before they touch the display.
 * Time changes run through the steps made in timeSteps. Notes and photos go to outbox_, which
 * calls sendText or sendPhoto and reports back to onOutbox. With a user session those sends pass
 * through the session's outbox, which can hold them for later; otherwise the controller sends them
 * directly.
 */
#include "ui/order/info/InfoTab.h"

#include "core/DateText.h"
#include "core/Globals.h"
#include "core/SceneNames.h"
#include "core/Utils.h"
#include "engine/native/Alerts.h"
#include "engine/native/Photos.h"
#include "engine/native/System.h"
#include "engine/runtime/Runtime.h"
#include "models/UserModel.h"
#include "models/UserRules.h"
#include "modules/order/OrderController.h"
#include "modules/session/UserSession.h"
#include "ui/common/CElements.h"
#include "ui/common/DateTimePopupView.h"
#include "ui/common/InputPopup.h"
#include "ui/common/KeptAlert.h"
#include "ui/common/Screen.h"
#include "ui/order/info/ImagePopupView.h"
#include "ui/order/info/InfoContent.h"
#include "ui/order/info/NotePopupView.h"
#include "ui/order/info/NoteRules.h"
#include "ui/order/info/TextItem.h"

namespace ui::info {

namespace {

using nlohmann::json;

// Measured from the tab's middle, so negative is to the left: on a screen 640 wide the notes list
// gets 320 - 30 + 120 = 410 points.
constexpr double kTitlePivot = -160, kContentPivot = -120;
// Added to the notes row alone; the other rows are given their item's own height.
constexpr double kRowGap = 40;  // under a row's content

void showError(const std::string& message) {
    engine::native::showAlert("Error", message, {"Ok"});
}

// Null when no popup is up, when it is some other popup, or when the editor belongs to another
// order, so an outcome cannot change the wrong editor.
NotePopupView* openEditor(const std::string& orderKey) {
    auto* editor = dynamic_cast<NotePopupView*>(currentPopupView());
    return editor && editor->orderId() == orderKey ? editor : nullptr;
}

// A note's or photo's outcome in the outbox, told to the note box: sent, refused (with the
// server's words), or kept on this phone for later (the box lets go of it, the outbox holds it).
std::function<void(const outbox::Outcome&)> tellNoteBox(NoteOutbox::Done done) {
    return [done = std::move(done)](const outbox::Outcome& o) {
        using OutcomeKind = outbox::Outcome::Kind;
        if (o.kind == OutcomeKind::Applied) return done(true, "");
        if (o.kind == OutcomeKind::Refused) return done(false, o.message);
        // Whatever is neither applied nor refused counts as held: the note box is told so in each
        // of these cases, but the alert appears only for the Kept outcome.
        if (done.kept) done.kept();
        if (o.kind == OutcomeKind::Kept) ui::showKeptAlert(o.change);
    };
}

}  // namespace

std::shared_ptr<InfoTab> InfoTab::create(OrderController& controller, AnswerGuard& screen) {
    auto tab = std::make_shared<InfoTab>(controller, screen);
    tab->build();
    return tab;
}

// timeSteps runs while the tab is still being constructed, so it may build lambdas that hold this
// but must not read the order or the scroll view itself; the lambdas read them when they are
// called.
InfoTab::InfoTab(OrderController& controller, AnswerGuard& screen)
    : controller_(controller),
      screen_(screen),
      outbox_(std::make_unique<NoteOutbox>(
          [this](NoteOutbox::OrderId o, const std::string& t, NoteOutbox::Done d) {
              sendText(o, t, std::move(d));
          },
          [this](NoteOutbox::OrderId o, const FileRecord& f, NoteOutbox::Progress p,
                 NoteOutbox::Done d) { sendPhoto(o, f, std::move(p), std::move(d)); })),
      timeChange_(timeSteps()) {
    name = "InfoTab";
    outbox_->setListener([this](const NoteOutbox::Event& e) { onOutbox(e); });
}

void InfoTab::build() {
    const ScreenMetrics s = screen();
    head_ = HeadBar::create(
        [this](const CustomerModel& customer, const HeadBar::Container& box, HeadBar::Place place) {
            controller_.loadLogoImage(customer, box, std::move(place));
        },
        -s.screenWidth / 2 + 200, -170);
    insert(head_);

    contacts_ = engine::Group::create();
    contacts_->name = "contacts";
    auto open = [](const std::string& link) { engine::native::openURL(link); };
    // The links are worked out at the tap, so the buttons built once here follow whichever order
    // is shown then. An order must have been shown before a tap can be answered.
    call_ = CElements::getOrderCallButton([this, open] { open(contactLinks(*order_).call); });
    sms_ = CElements::getOrderSMSButton([this, open] { open(contactLinks(*order_).sms); });
    map_ = CElements::getOrderMapButton([this, open] {
        if (auto link = contactLinks(*order_).directions) open(*link);
    });
    // A screen 640 wide gives (640 - 130) / 3 = 170 between the buttons; one 1000 wide would give
    // 290 and is held at 240.
    const double spacing = std::min(240.0, (s.screenWidth - 130) / 3);
    call_->setX(-spacing);
    map_->setX(spacing);
    for (const auto& b : {call_, sms_, map_}) contacts_->insert(b);
    insert(contacts_);

    rate_ = RateField::create();
    insert(rate_);
    rows_ = RowsContainer::create(kTitlePivot, kContentPivot);
    insert(rows_);
}

// The test for late answers. A caller that passes the tag it took when it began is refused after a
// redraw; one that passes the latest tag asks only whether the tab is still on display.
bool InfoTab::here(LatestOnly::Tag drawing) const {
    return screen_.showing() && drawings_.isLatest(drawing) && isVisible() && !isRemoved();
}

// Both the tab's order and the guard's subject must match, because the tab keeps its last order
// after the screen has moved on to another.
bool InfoTab::showingOrder(NoteOutbox::OrderId order) const {
    return order_ && order_->id() == order && screen_.subject() == order &&
           here(drawings_.latest());
}

// Speaks of failures only. Other events for an order not on display pass silently, and the next
// show of that order reads its pending photos from outbox_ again.
void InfoTab::tellFailedElsewhere(const NoteOutbox::Event& e) {
    const bool photo = e.change == NoteOutbox::Change::PhotoFailed;
    if (!photo && e.change != NoteOutbox::Change::TextFailed) return;
    showError(std::string(photo ? "A photo" : "A note") + " for " + getLanguageText("ORDER") +
              " #" + std::to_string(e.order) + " was not sent (" + e.message +
              "). It is kept: open the " + getLanguageText("ORDER", true) + " to send it again.");
}

// Empty before the first order is shown and for an order without an id.
std::string InfoTab::orderKey() const {
    return order_ && order_->id() ? std::to_string(*order_->id()) : "";
}

void InfoTab::show(const order::OrderRef& order,
                   const std::shared_ptr<engine::widget::ScrollView>& scroll,
                   const order::ModelSetter& setModel) {
    // Starting a new drawing first makes answers to the earlier one stale, and forget drops a time
    // change still under way. This holds even when the same order is shown again, and when there
    // is no order and nothing is redrawn.
    drawings_.begin();
    timeChange_.forget();
    order_ = order;
    scroll_ = scroll;
    setModel_ = setModel;
    if (!order_) return;
    if (scroll_) {
        // Another tab may have locked it.
        scroll_->setIsLocked(false);
        scroll_->setVerticalScrollDisabled(false);
    }

    head_->show(*order_);
    // Everything below hangs on the head's height, so the head is drawn first. With a head of 220
    // the body starts at 240, the contacts sit at 282, the rating at 340 and the rows at 440, or
    // at 540 when the order has a review.
    const double body = head_->getHeight() + 20;
    drawContacts(body);
    rate_->setY(body + 100);
    const Rating r = rating(*order_);
    rate_->showRating(r.rated, r.stars);
    drawRows(body + (order_->review() ? 300 : 200));
    loadNotes();
    if (scroll_) scroll_->scrollToTop(50);
}

void InfoTab::drawContacts(double top) {
    contacts_->setY(top + 42);
    // Without a pickup address there is nowhere to go.
    const bool directions = contactLinks(*order_).directions.has_value();
    map_->setEnabled(directions);
    map_->setAlpha(directions ? 1 : 0.35);
}

// Lays the time changes still waiting in the outbox over a copy of the model, so that order_ keeps
// the server's times. waitingRows may be null; otherwise it gets the row tag of each time laid
// over, which must match the tags infoRows gives.
OrderModel InfoTab::withWaitingTimes(std::vector<std::string>* waitingRows) const {
    OrderModel shown = *order_;
    session::UserSession* s = session::UserSession::current();
    if (!s || !order_->id()) return shown;
    for (const outbox::Change& c : s->outbox().waitingFor(*order_->id())) {
        if (c.kind != outbox::Kind::Time) continue;
        for (const char* field : {"pickup_time", "dropoff_time"}) {
            if (!c.fields.contains(field) || !c.fields[field].is_number()) continue;
            const bool pickup = std::string(field) == "pickup_time";
            // Counted from the order's own start, so two waiting changes of one window do not add
            // up. A window from 1000 to 4600 with a waiting start of 8200 moves by 7200 and ends
            // at 11800.
            const double start = pickup ? order_->pickup_time() : order_->dropoff_time();
            const std::optional<double> end =
                pickup ? order_->pickup_time_end() : order_->dropoff_time_end();
            const double to = c.fields[field].get<double>();
            shown.setField(field, to);
            // The window keeps its length, as the server moves it.
            if (end)
                shown.setField(pickup ? "pickup_time_end" : "dropoff_time_end",
                               *end + (to - start));
            if (waitingRows) waitingRows->push_back(pickup ? "pickup" : "delivery");
        }
    }
    return shown;
}

void InfoTab::drawRows(double top) {
    rowsTop_ = top;
    rows_->setY(top);
    rows_->clearAll();
    std::vector<std::string> waiting;
    const OrderModel shown = withWaitingTimes(&waiting);
    // Remembered so that outboxChanged can tell whether the rows still show what is waiting.
    timesDrawn_ = waiting;
    for (InfoRow row : infoRows(shown, SiteWords::current())) {
        if (std::find(waiting.begin(), waiting.end(), row.tag) != waiting.end())
            row.text += "\n(waiting to be sent)";
        auto item = TextItem::create();
        std::function<void()> edit;
        if (row.editable) {
            const std::string field = row.tag == "pickup" ? "pickup_time" : "dropoff_time";
            edit = [this, field] { changeTime(field); };
        }
        item->setText(row.text, std::move(edit));
        if (!row.bottomImage.empty()) item->setBottomImage(row.bottomImage, 0.2);
        rows_->addItem(row.tag, row.title, item, item->getHeight());
        // The callback is stored in the item itself; a shared pointer in it would keep the item
        // alive for good, so it holds a plain one.
        TextItem* raw = item.get();
        item->setOnUpdateCallback([this, tag = row.tag, raw] {
            rows_->onItemHeightChanged(tag, raw->getHeight());
            updateScrollHeight();
        });
    }
    // The notes come last, below the rows of the order, and the scroll height is taken once they
    // are in.
    addNotesRow();
    updateScrollHeight();
}

void InfoTab::addNotesRow() {
    const ScreenMetrics s = screen();
    // From the content pivot to 30 points short of the screen's right edge.
    notes_ = NotesList::create(s.screenWidth / 2 - 30 - kContentPivot);
    notes_->setAddNoteCallback([this] { openNoteEditor(); });
    notes_->setOnOpenPhoto([this](const PhotoPlace& place) { openPhoto(place); });
    notes_->setOnRetry([this](std::uint64_t id) { outbox_->retry(id); });
    notes_->setOnDiscard([this](std::uint64_t id) { outbox_->discard(id); });
    // The list is made anew with each drawing, while unsent photos live in outbox_, so they are
    // handed over again. This and showWaiting come before addItem so that the height given to the
    // row counts them.
    if (order_->id()) notes_->setPending(outbox_->photos(*order_->id()));
    showWaiting();
    rows_->addItem("notes_list", "Notes", notes_, notes_->getHeight() + kRowGap);
    // Set after addItem, because it reports a new height for a row that must already exist.
    notes_->setOnUpdateCallback([this] {
        rows_->onItemHeightChanged("notes_list", notes_->getHeight() + kRowGap);
        updateScrollHeight();
    });
}

// Rows that start at 440 and are 900 high make the content 1340 high.
void InfoTab::updateScrollHeight() {
    if (scroll_) scroll_->setScrollHeight(rowsTop_ + rows_->getHeight());
}

void InfoTab::loadNotes() {
    if (!order_ || !notes_) return;
    notes_->showText(kLoading);
    // An answer is used only if the guard still lets it through, no newer drawing has begun and
    // the list is still the one that asked; otherwise the notes of one order could land under
    // another.
    const LatestOnly::Tag drawing = drawings_.latest();
    auto list = notes_;
    controller_.getNotes(*order_, true,
                         screen_.bind([this, drawing, list](std::vector<NoteModel> notes) {
                             if (drawings_.isLatest(drawing) && list == notes_)
                                 list->setData(std::move(notes));
                         }),
                         screen_.bind([this, drawing, list](const std::string& message) {
                             if (drawings_.isLatest(drawing) && list == notes_)
                                 list->showText(message);
                         }));
}

// Time changes.

TimeChange::Steps InfoTab::timeSteps() {
    TimeChange::Steps s;
    s.confirmed = [] {
        // The answer lives in the screen's order_container, which is replaced at every show of the
        // screen, so the provider is asked again after that. A missing or non-boolean value counts
        // as not confirmed.
        const json* box = member(data_obj, "order_container");
        const json* yes = box ? member(*box, "timeChangeConfirmed") : nullptr;
        return yes && yes->is_boolean() && yes->get<bool>();
    };
    s.setConfirmed = [] {
        json& box = data_obj["order_container"];
        // Writing a key into a number or a string would throw, so anything but an object is
        // replaced first.
        if (!box.is_object()) box = json::object();
        box["timeChangeConfirmed"] = true;
    };
    s.askClient = [](std::function<void(bool)> answer) {
        // pressed(1) is the first label, Yes; any other result counts as no.
        engine::native::showAlert(kConfirmTitle, kConfirmMessage, {"Yes", "No"},
                                  [answer](const engine::AlertEvent& e) { answer(e.pressed(1)); });
    };
    s.warn = [] { engine::native::showAlert(kWarningTitle, kWarningMessage, {"Okay"}); };
    s.busy = [](bool on) { engine::native::setActivityIndicator(on); };
    s.update = [this](const json& fields, std::function<void(const json&)> ok,
                      TimeChange::Failure no, std::function<void(std::uint64_t, bool)> kept) {
        session::UserSession* session = session::UserSession::current();
        // Without a session, an order id or a field to send, the change goes straight to the
        // controller and cannot be kept for later.
        if (!session || !order_->id() || !fields.is_object() || fields.empty())
            return controller_.updateOrderData(order_, fields, std::move(ok), std::move(no));
        // Through the outbox: kept when the network is away.
        const std::string field = fields.begin().key();
        // One field per change is expected, and its value must be a number: further fields would
        // not be sent, and get throws on another type.
        const double time = fields.begin().value().get<double>();
        const std::string label = (field == "pickup_time" ? getLanguageText("TIME1")
                                                          : std::string(kDeliveryPickerTitle)) +
                                  ": " + toDate(time);
        // A copy of the pointer, so the answer updates the order it was sent for even if the tab
        // shows another by then.
        const order::OrderRef order = order_;
        session->outbox().submit(outbox::timeChange(*order_->id(), field, time, label),
                                 [order, fields, ok, no, kept](const outbox::Outcome& o) {
                                     using OutcomeKind = outbox::Outcome::Kind;
                                     if (o.kind == OutcomeKind::Applied) {
                                         // The model is updated before ok runs, so the steps that
                                         // follow find the new time in it.
                                         order->update_from_response(fields, o.result);
                                         ok(o.result);
                                     } else if (o.kind == OutcomeKind::Refused) {
                                         no(o.message);
                                     } else {
                                         // The flag is true only for the Kept outcome, and it
                                         // decides whether the alert is shown.
                                         kept(o.change, o.kind == OutcomeKind::Kept);
                                     }
                                 });
    };
    s.kept = [this](std::uint64_t change, bool now) {
        // Showing the same order again draws the waiting time, which withWaitingTimes takes from
        // the outbox.
        if (here(drawings_.latest())) show(order_, scroll_, setModel_);
        if (now) ui::showKeptAlert(change, [this](bool) { outboxChanged(); });
    };
    s.reload = [this](std::function<void(const json&)> ok, TimeChange::Failure no) {
        controller_.getOrderData(orderIdOf(*order_), std::move(ok), std::move(no));
    };
    s.changed = [this](const json& record) {
        if (!here(drawings_.latest())) return;
        auto fresh = std::make_shared<OrderModel>(record);
        // The screen gets the new model before the redraw, so that the other tabs work on the same
        // record.
        if (setModel_) setModel_(fresh);
        show(fresh, scroll_, setModel_);
    };
    s.failed = [this](const std::string& message, const std::optional<json>& record) {
        if (!here(drawings_.latest())) return;
        // The window as the server has it: the update's own answer when the reload failed.
        if (record) order_->reload_from_response(*record);
        // The screen is re-entered with this same model, which is why the server's record is put
        // into it first.
        order::reenterOrderScreen(order::kInfoTab, *order_);
        showError(message);
    };
    return s;
}

void InfoTab::changeTime(const std::string& field) {
    // One change at a time: while an earlier one is under way, a tap on a pencil does nothing.
    if (!order_ || timeChange_.busy()) return;
    const bool pickup = field == "pickup_time";
    const double current = pickup ? order_->pickup_time() : order_->dropoff_time();
    const std::string title = pickup ? getLanguageText("TIME1") : kDeliveryPickerTitle;
    // Taken when the picker opens. If the tab is redrawn while the picker is up, the time chosen
    // in it is ignored.
    const LatestOnly::Tag drawing = drawings_.latest();
    PopupCallbacks callbacks{
        {"onComplete", screen_.bind([this, drawing, field, current](const json& time) {
             // The window as it was: nothing to ask, nothing to send.
             if (!here(drawing) || !time.is_number() || time.get<double>() == current) return;
             timeChange_.chosen(field, time.get<double>());
         })}};
    showPopup({DateTimePopupView::create, timePickerData(title, current, wallClockNow()),
               std::move(callbacks)});
}

// Notes and photos.

void InfoTab::openNoteEditor() {
    if (!order_ || !order_->id()) return;
    // Copied into the callbacks, so a text or photo goes to the order the editor was opened for,
    // whatever the tab shows later.
    const NoteOutbox::OrderId id = *order_->id();
    PopupCallbacks callbacks{{"onTextNote",
                              [this, id](const json& text) {
                                  if (!text.is_string()) return;
                                  // Stays on until onOutbox hears that the text was sent, failed
                                  // or was kept; a new outcome for texts must switch it off there
                                  // too.
                                  engine::native::setActivityIndicator(true);
                                  outbox_->sendText(id, text.get<std::string>());
                              }},
                             {"onImageAttachment", [this, id](const json& file) {
                                  if (!file.is_object()) return;
                                  outbox_->addPhoto(
                                      id, {file.value("path", std::string()),
                                           file.value("dir", std::string()), "image/jpeg"});
                              }}};
    showPopup({NotePopupView::create,
               {{"order_id", std::to_string(id)}, {"sending", outbox_->sendingText(id)}},
               std::move(callbacks)});
}

void InfoTab::sendText(NoteOutbox::OrderId order, const std::string& text, NoteOutbox::Done done) {
    if (!globalUserModel) return done(false, "You are signed out.");
    // The outbox needs the user's id for a note; without a session or an id the controller sends
    // the text directly, and it is not kept if that fails.
    if (session::UserSession* s = session::UserSession::current(); s && globalUserModel->id()) {
        // Through the outbox: kept on this phone when the network is away.
        s->outbox().submit(outbox::note(order, *globalUserModel->id(), text), tellNoteBox(done));
        return;
    }
    controller_.newNote(
        OrderModel(json{{"order_id", order}}), *globalUserModel, text,
        [done](const json&) { done(true, ""); },
        [done](const std::string& message) { done(false, message); });
}

void InfoTab::sendPhoto(NoteOutbox::OrderId order, const FileRecord& file,
                        NoteOutbox::Progress progress, NoteOutbox::Done done) {
    if (session::UserSession* s = session::UserSession::current()) {
        // The images the order has now: one of them is not this photo.
        json before = json::array();
        // Filled only while the tab holds the photo's order; for another order the list goes out
        // empty.
        if (order_ && order_->id() == order)
            for (const json& image : order_->images())
                if (const json* id = member(image, "id")) before.push_back(*id);
        auto sent = s->outbox().submitPhoto(
            order, file.dir + "/" + file.path, before, tellNoteBox(done),
            [progress](std::int64_t sentBytes, std::int64_t total) {
                // A total of 0 or less reports nothing, which avoids a division by zero; 250000 of
                // 1000000 bytes reports 0.25.
                if (total > 0)
                    progress(static_cast<double>(sentBytes) / static_cast<double>(total));
            });
        // When nothing was stored the failure is told here, so that the photo does not stay marked
        // as sending.
        if (!sent) done(false, "The photo could not be kept on this phone.");
        return;
    }
    controller_.addImageNote(
        OrderModel(json{{"order_id", order}}), file,
        [progress](std::int64_t sent, std::int64_t total) {
            if (total > 0) progress(static_cast<double>(sent) / static_cast<double>(total));
        },
        [done](const json&) { done(true, ""); },
        [done](const std::string& message) { done(false, message); });
}

void InfoTab::onOutbox(const NoteOutbox::Event& e) {
    using Change = NoteOutbox::Change;
    // Done before the order is checked: the indicator was switched on for a text that may belong
    // to an order no longer on display, and it would otherwise keep turning.
    if (e.change == Change::TextSent || e.change == Change::TextFailed ||
        e.change == Change::TextKept)
        engine::native::setActivityIndicator(false);
    // Another order, or another screen: its state is kept for when the provider is back, and
    // a failure is said all the same.
    if (!showingOrder(e.order)) return tellFailedElsewhere(e);
    const std::string key = std::to_string(e.order);
    switch (e.change) {
        case Change::TextKept:
            // A kept text is over for the editor just like a sent one, but it then appears among
            // the waiting items instead of being loaded from the server.
            if (auto* editor = openEditor(key)) editor->textSent();
            showWaiting();
            break;
        case Change::PhotoKept:
            notes_->setPending(outbox_->photos(e.order));
            showWaiting();
            break;
        case Change::TextSent:
            if (auto* editor = openEditor(key)) editor->textSent();
            loadNotes();
            break;
        case Change::TextFailed:
            if (auto* editor = openEditor(key)) editor->textFailed();
            showError(e.message);
            break;
        case Change::PhotoProgress:
            // Touches just the photo that moved on; the pending list is not set again for each
            // step of progress.
            for (const auto& p : outbox_->photos(e.order))
                if (p.id == e.photo) notes_->setPendingProgress(p.id, p.progress);
            break;
        case Change::PhotoSent:
            // The finished photo leaves the pending list first, and loadNotes then fetches it as a
            // note of the order.
            notes_->setPending(outbox_->photos(e.order));
            loadNotes();
            break;
        case Change::PhotoFailed:
            notes_->setPending(outbox_->photos(e.order));
            showError(e.message);
            break;
        case Change::PhotoAdded:
        case Change::PhotoRetried:
        case Change::PhotoDiscarded:
            notes_->setPending(outbox_->photos(e.order));
            break;
    }
}

void InfoTab::openPhoto(const PhotoPlace& place) {
    // On an iOS device the system's preview is tried first. If it reports failure, and on
    // simulators and other platforms, the photo opens in the popup viewer.
    const engine::Device& device = engine::Runtime::current().device();
    if (device.platform == "ios" && !device.isSimulator &&
        engine::native::previewFile(place.dir + "/" + place.path))
        return;
    showPopup({ImagePopupView::create,
               {{"path", place.path},
                {"dir", place.dir},
                {"x", place.x},
                {"y", place.y},
                {"scale", place.scale}},
               {},
               ImagePopupView::kDim});
}

// Waiting time changes are left out, as drawRows marks them in their own rows. The list is set
// even when it is empty, which clears items that have been sent since.
void InfoTab::showWaiting() {
    if (!notes_ || !order_ || !order_->id()) return;
    std::vector<NotesList::Waiting> waiting;
    session::UserSession* s = session::UserSession::current();
    bool offline = false;
    if (s) {
        offline = s->outbox().offline();
        for (const outbox::Change& c : s->outbox().waitingFor(*order_->id())) {
            if (c.kind == outbox::Kind::Note)
                waiting.push_back({c.id, false, c.fields.value("note", std::string()), ""});
            else if (c.kind == outbox::Kind::Photo)
                waiting.push_back({c.id, true, "", s->outbox().photoPath(c)});
        }
    }
    notes_->setWaiting(waiting, offline ? NotesList::kWaitingForConnection : "Waiting to be sent");
}

// Redraws the tab only when the set of waiting windows has changed, because show also reloads the
// notes and scrolls to the top; otherwise the waiting notes and photos alone are refreshed.
void InfoTab::outboxChanged() {
    if (!order_ || !here(drawings_.latest())) return;
    std::vector<std::string> waitingTimes;
    withWaitingTimes(&waitingTimes);
    // A window waiting to be sent (or no longer) changes the rows above the notes; not while
    // a change is under way (showing again would forget its answer).
    if (waitingTimes != timesDrawn_ && !timeChange_.busy()) return show(order_, scroll_, setModel_);
    showWaiting();
}

// False means there is nothing unsent and answer is not called, so the caller goes on by itself.
// True means the question is up and answer gets the choice later, with true for Leave.
bool InfoTab::confirmLeave(std::function<void(bool leave)> answer) {
    if (!order_ || !order_->id() || !outbox_->hasUnsent(*order_->id())) return false;
    engine::native::showAlert(kUnsentTitle, kUnsentMessage, {"Leave", "Stay"},
                              [answer](const engine::AlertEvent& e) { answer(e.pressed(1)); });
    return true;
}

}  // namespace ui::info
