/*
 * Shows an order's status and sends its status steps and its cancellation. show() stores the
 * order, and draw() rebuilds the tab from shown_, a copy of the order with the steps waiting in
 * the outbox laid over it. A tap goes from onStatusButton() to step(), whose answer ends in
 * stepDone(), stepKept() or an error alert; cancelling goes through the reason popup and a
 * confirmation to sendCancel(). Both take their ticket from screen_ under the key kStatusChange,
 * so a request of one kind blocks the other, and a late answer opens an alert or a scene only
 * while its order is shown.
 */
#include "ui/order/progress/ProgressTab.h"

#include "core/Globals.h"
#include "core/Navigation.h"
#include "core/Utils.h"
#include "engine/display/Shapes.h"
#include "engine/native/Alerts.h"
#include "engine/native/System.h"
#include "engine/runtime/Runtime.h"
#include "models/UserRules.h"
#include "modules/session/UserSession.h"
#include "modules/system/Routes.h"
#include "ui/common/CElements.h"
#include "ui/common/InputPopup.h"
#include "ui/common/KeptAlert.h"
#include "ui/common/Palette.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"
#include "ui/order/progress/CancelationPopup.h"

namespace progress {

namespace {

using json = nlohmann::json;
namespace CE = ui::CElements;

// Both button gaps are measured from the same base, the bottom of the picture or of the pending
// text, so the cancel button keeps its place when there is no status button. A base of 600 puts
// the two at 710 and 860.
constexpr double kButtonGap = 110, kCancelGap = 260, kPendingGap = 40;

const std::string kWaitingToBeSent = "Waiting to be sent: ";

void errorAlert(const std::string& message) {
    engine::native::showAlert("Error", message, {"Ok"});
}

// Where a cancelled order's screen was opened from (the dashboard when that is not there).
void leaveCancelledOrder() {
    const json* params = member(data_obj, "last_order_params");
    const json* scene = params ? member(*params, "scene") : nullptr;
    const std::string target = scene && scene->is_string() ? scene->get<std::string>() : "";
    if (!target.empty() && engine::Runtime::current().composer().isRegistered(target)) {
        gotoScene(target);
        return;
    }
    gotoScene(kDashboardScene);
}

}  // namespace

std::shared_ptr<ProgressTab> ProgressTab::create(OrderController& controller, AnswerGuard& screen) {
    auto tab = std::make_shared<ProgressTab>(controller, screen);
    tab->name = "ProgressTab";
    tab->build();
    return tab;
}

void ProgressTab::build() {
    picture_ = engine::Group::create();
    picture_->name = "statusPicture";
    insert(picture_);
}

bool ProgressTab::serviceRequest() const {
    return isServiceRequestMode(getLanguageText("ORDER"));
}

void ProgressTab::show(const order::OrderRef& order,
                       const std::shared_ptr<engine::widget::ScrollView>& scroll,
                       const order::ModelSetter&) {
    order_ = order;
    scroll_ = scroll;
    // The tab does not scroll.
    scroll_->setIsLocked(true);
    scroll_->setScrollHeight(1000);
    if (order_) draw();
    engine::widget::ScrollToOptions top;
    top.y = 0;
    top.time = 50;
    scroll_->scrollToPosition(top);
}

// Works on a copy, so steps laid over it do not reach the order's own model. Waiting changes of
// other kinds are skipped; each step overwrites the one before, so with two waiting the last
// decides both the status name and the mark. Without a session or an order id the copy comes back
// unchanged and mark is not written.
OrderModel ProgressTab::withPendingSteps(std::string* mark) const {
    OrderModel shown = *order_;
    session::UserSession* s = session::UserSession::current();
    if (!s || !order_->id()) return shown;
    for (const outbox::Change& c : s->outbox().waitingFor(*order_->id())) {
        const bool finalize = c.kind == outbox::Kind::Finalize;
        if (!finalize && c.kind != outbox::Kind::Status) continue;
        const std::string status = finalize ? *OrderModel::statusName(OrderModel::max_status_num)
                                            : c.fields.value("status", std::string());
        if (finalize) shown.setField("status", status);
        // Cancelling is switched off as well, so draw() shows no cancel button while a step waits.
        shown.setField("order_status", {{"name", status}, {"allow_cancelation", false}});
        if (mark) *mark = kWaitingToBeSent + c.label;
    }
    return shown;
}

// Removes what the last draw inserted before building it again, so it can be repeated freely. The
// picture comes first because pictureBottom_ decides where the rest goes.
void ProgressTab::draw() {
    std::string mark;
    // Kept as a member because onStatusButton() works out the next step from the same model that
    // is on screen.
    shown_ = withPendingSteps(&mark);
    const std::optional<int> n = shown_.get_status_num();
    drawPicture(n, shown_.order_status_name().value_or(""));

    if (pending_) pending_->removeSelf();
    pending_.reset();
    double below = pictureBottom_;
    if (!mark.empty()) {
        pending_ = engine::display::newText(mark, ui::type().pendingStep,
                                            ui::screen().screenWidth - 200, 0, "center");
        pending_->setColor(ui::palette().text.waitingToSend);
        pending_->name = "pendingStep";
        pending_->setPosition(0, pictureBottom_ + kPendingGap);
        insert(pending_);
        // A picture ending at 500 and a mark 60 high give a base of 500 + 40 + 60 = 600.
        below += kPendingGap + pending_->height();
    }

    if (statusButton_) statusButton_->removeSelf();
    statusButton_.reset();
    statusButtonLabel_ = statusButtonLabel(n, serviceRequest());
    if (statusButtonLabel_) {
        statusButton_ =
            CE::getStatusButton(scroll_, *statusButtonLabel_, [this] { onStatusButton(); });
        statusButton_->setPosition(0, below + kButtonGap);
        insert(statusButton_);
    }

    if (cancelButton_) cancelButton_->removeSelf();
    cancelButton_.reset();
    if (shown_.allow_cancelation()) {
        cancelButton_ = CE::getCancelOrderButton([this] { onCancelButton(); });
        const engine::Rect b = cancelButton_->localBounds();
        // Centres the button by its bounds, which need not start at its origin: bounds from -10
        // with a width of 220 have their middle at 100, so x becomes -100.
        cancelButton_->setPosition(-(b.x + b.w / 2), below + kCancelGap);
        insert(cancelButton_);
    }
}

std::string ProgressTab::pendingMark() const {
    return pending_ ? pending_->text() : "";
}

void ProgressTab::outboxChanged() {
    // Nothing is redrawn in the middle of a request, so the button and shown_ stay as they were at
    // the tap; stepDone() and stepKept() draw later.
    if (order_ && !requestUnderWay()) draw();
}

// Without a picture, because the number has none or the file does not load, only the name band is
// drawn, starting at kPictureTop, and picturePath_ stays empty.
void ProgressTab::drawPicture(std::optional<int> number, const std::string& statusName) {
    while (!picture_->children().empty()) picture_->children().back()->removeSelf();
    const double width = ui::screen().screenWidth - 200;
    double bottom = kPictureTop + kLabelHeight;
    picturePath_.clear();
    if (const std::optional<std::string> path = statusPicture(number)) {
        if (auto image = engine::display::newImage(*path)) {
            // Scaled by width alone, and the height follows: on a screen 640 wide, a picture 880
            // by 600 is scaled by 440 / 880 and becomes 300 high.
            image->setScale(width / image->width());
            image->setAnchor(0.5, 0);
            image->setPosition(0, kPictureTop);
            picture_->insert(image);
            picturePath_ = *path;
            bottom = kPictureTop + image->contentHeight();
        }
    }
    auto band = engine::display::newRect(width, kLabelHeight);
    band->setAnchor(0.5, 1);
    band->setPosition(0, bottom);
    band->setFill(engine::Paint::solid(ui::palette().statusBand));
    picture_->insert(band);
    // The name exactly as the server sent it (or as a step waiting to be sent will send it).
    label_ = engine::display::newText(statusName, ui::type().statusName);
    label_->setColor(ui::palette().text.statusName);
    label_->setPosition(0, bottom - kLabelHeight / 2);
    picture_->insert(label_);
    pictureBottom_ = bottom;
}

std::string ProgressTab::statusLabel() const {
    return label_ ? label_->text() : "";
}

std::string ProgressTab::picturePath() const {
    return picturePath_;
}

std::optional<std::string> ProgressTab::statusButton() const {
    return statusButton_ ? statusButtonLabel_ : std::nullopt;
}

bool ProgressTab::cancelShown() const {
    return cancelButton_ != nullptr;
}

// Without an order this is false, so the callers test order_ themselves.
bool ProgressTab::requestUnderWay() const {
    return order_ && screen_.busy(order_->id(), kStatusChange);
}

std::string ProgressTab::lastReason() const {
    if (!order_ || !order_->id()) return "";
    auto it = lastReasons_.find(*order_->id());
    return it == lastReasons_.end() ? "" : it->second;
}

void ProgressTab::onStatusButton() {
    if (!order_ || requestUnderWay()) return;
    // Taken from shown_ rather than order_: a step waiting in the outbox counts as done, and the
    // tap moves on from there.
    const Step next = nextStep(shown_, serviceRequest());
    switch (next.kind) {
        case Step::Kind::None:
            return;
        case Step::Kind::MissingServices:
            engine::native::showAlert(
                "Missing Services",
                "Please add services to order before updating status to delivered.", {"Got it!"});
            return;
        default:
            step(next);
    }
}

void ProgressTab::step(const Step& next) {
    // The callbacks capture this local because order_ may point to another order by the time they
    // run.
    const order::OrderRef order = order_;
    const std::optional<AnswerGuard::Ticket> sent = screen_.send(order->id(), kStatusChange);
    // Returning before the indicator is switched on matters: without a request there would be no
    // answer to switch it off.
    if (!sent) return;
    engine::native::setActivityIndicator(true);
    // answered() is asked once on each path, ahead of stepDone(), stepKept() or the error. When it
    // says no, the answer is dropped and the indicator is left alone.
    auto done = [this, sent = *sent, order, name = next.name](const json&) {
        if (sent.answered()) stepDone(sent, order, name);
    };
    auto failed = [sent = *sent](const std::string& message) {
        if (!sent.answered()) return;
        engine::native::setActivityIndicator(false);
        if (sent.subjectShown()) errorAlert(message);
    };
    session::UserSession* s = session::UserSession::current();
    if (s && order->id()) {
        // Through the outbox: kept when the network is away, sent in order behind the steps
        // that wait already.
        const std::string label = statusButtonLabel_.value_or(next.name);
        // The button's label travels with the change and comes back in the mark that
        // withPendingSteps() builds.
        outbox::Change change = next.kind == Step::Kind::Finalize
                                    ? outbox::finalizeStep(*order->id(), label)
                                    : outbox::statusStep(*order->id(), next.name, next.next, label);
        s->outbox().submit(std::move(change), [this, sent = *sent, order, next, done,
                                               failed](const outbox::Outcome& o) {
            using OutcomeKind = outbox::Outcome::Kind;
            if (o.kind == OutcomeKind::Applied) {
                // Merges the answer into the model it was sent from, before done() sets the status
                // on top. For a finalize step, stepDone() sets the fields alone.
                if (next.kind == Step::Kind::Update && sent.alive())
                    order->update_from_response({{"status", next.name}}, o.result);
                done(o.result);
            } else if (o.kind == OutcomeKind::Refused) {
                failed(o.message);
            } else if (sent.answered()) {
                // Only a change kept just now brings up the alert; one queued behind earlier
                // changes is just drawn.
                stepKept(sent, order, o.change, o.kind == OutcomeKind::Kept);
            }
        });
        return;
    }
    if (next.kind == Step::Kind::Finalize)
        controller_.finalizeOrder(*order, done, failed);
    else
        controller_.updateOrderData(order, {{"status", next.name}}, done, failed);
}

void ProgressTab::stepKept(const AnswerGuard::Ticket& sent, const order::OrderRef& order,
                           std::uint64_t change, bool alert) {
    engine::native::setActivityIndicator(false);
    // Compared by id, not by pointer, since the same order may have been opened again with a fresh
    // model.
    const bool here = sent.subjectShown() && order_ && order_->id() == order->id();
    if (here) draw();
    if (!alert) return;
    ui::showKeptAlert(change, [this, sent, order](bool discarded) {
        // Draws again so that the discarded step no longer shows as taken. The order is checked
        // anew because the screen may have changed while the alert was open.
        if (discarded && sent.subjectShown() && order_ && order_->id() == order->id()) draw();
    });
}

void ProgressTab::stepDone(const AnswerGuard::Ticket& sent, const order::OrderRef& order,
                           const std::string& status) {
    engine::native::setActivityIndicator(false);
    // What the server confirmed, in the model it was sent from; a finalized order's status
    // reads so too.
    auto confirm = [&status](OrderModel& model) {
        if (status == *OrderModel::statusName(OrderModel::max_status_num))
            model.setField("status", status);
        model.setField("order_status", {{"name", status}, {"allow_cancelation", false}});
    };
    // Comes before the check below, so the model that was sent learns the status even when another
    // order is on screen.
    confirm(*order);
    // Another order on screen keeps what it shows.
    if (!sent.subjectShown() || !order_ || order_->id() != order->id()) return;
    // The same order opened again meanwhile: its fresh model learns it too.
    if (order_ != order) confirm(*order_);
    draw();
}

void ProgressTab::onCancelButton() {
    if (!order_ || requestUnderWay()) return;
    ui::PopupRequest request;
    request.viewClass = CancelationPopup::create;
    request.data = {{"reasons", cancelReasons(serviceRequest())}, {"selected", lastReason()}};
    request.callbacks = {{"onComplete", screen_.bind([this](const json& reason) {
                              if (reason.is_string()) confirmCancel(reason.get<std::string>());
                          })}};
    ui::showPopup(std::move(request));
}

void ProgressTab::confirmCancel(const std::string& reason) {
    const order::OrderRef order = order_;
    engine::native::showAlert(
        "Confirmation", "Are you sure you want to cancel this order? (" + reason + ")",
        {"No", "Yes"}, screen_.bind([this, order, reason](const engine::AlertEvent& e) {
            // Buttons count from 1, so 2 is "Yes". "No" leaves both the order and the remembered
            // reason as they were.
            if (e.pressed(2)) sendCancel(order, reason);
        }));
}

void ProgressTab::sendCancel(const order::OrderRef& order, const std::string& reason) {
    if (!order || !order->id()) return;
    const std::int64_t id = *order->id();
    const std::optional<AnswerGuard::Ticket> sent = screen_.send(id, kStatusChange);
    if (!sent) return;
    // Remembered only once a ticket is held and erased on success, so after a failure the popup
    // marks this reason for the next try. The map is keyed by order id, so other orders are not
    // affected.
    lastReasons_[id] = reason;
    engine::native::setActivityIndicator(true);
    // The reason goes as chosen; the request layer encodes it once.
    controller_.cancelOrder(
        *order, reason,
        [this, sent = *sent, id](const json&) {
            if (!sent.answered()) return;
            lastReasons_.erase(id);
            engine::native::setActivityIndicator(false);
            // Only while this order is still on screen: elsewhere the provider stays put.
            if (sent.subjectShown()) leaveCancelledOrder();
        },
        [sent = *sent](const std::string& message) {
            if (!sent.answered()) return;
            engine::native::setActivityIndicator(false);
            if (sent.subjectShown()) errorAlert(message);
        });
}

}  // namespace progress
