/*
 * Shows the changes kept in the session's outbox as rows of a popup, with a button to drop those
 * not being sent. create builds the panel and an empty scroll view; onShow notes the session,
 * starts to listen and calls fill. Each Changed notice calls fill again, which remakes the rows
 * from the outbox instead of patching them. The buttons therefore only instruct the outbox and
 * leave the rows alone.
 */
#include "ui/common/OutboxListView.h"

#include "core/Utils.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/widget/Button.h"
#include "models/UserRules.h"
#include "modules/session/UserSession.h"
#include "ui/common/CElements.h"
#include "ui/common/InputPopup.h"
#include "ui/common/Palette.h"
#include "ui/common/PopupPanel.h"
#include "ui/common/Screen.h"
#include "ui/common/TypeScale.h"

namespace ui {

namespace {

using nlohmann::json;

// Serial 0 stands for no session noted yet and accepts whichever is current; any other serial has
// to match.
outbox::Outbox* outboxOf(std::uint64_t serial) {
    session::UserSession* s = session::UserSession::current();
    return s && (serial == 0 || s->serial() == serial) ? &s->outbox() : nullptr;
}

std::shared_ptr<engine::Text> line(const std::string& text, const engine::FontSpec& font,
                                   const engine::Color& colour, double width) {
    auto t = engine::display::newText(text, font, width, 0, "left");
    t->setColor(colour);
    t->setAnchor(0, 0);
    return t;
}

}  // namespace

std::string OutboxListView::placeOf(const outbox::Change& c) {
    if (c.order == 0) return "Availability";
    return getLanguageText("ORDER") + " #" + std::to_string(c.order);
}

// The order of the tests decides: a refusal comes before sending, and sending before the state of
// the connection.
std::string OutboxListView::stateOf(const outbox::Change& c, bool sending, bool offline) {
    if (c.state == outbox::State::Refused) return "Refused: " + c.refusal;
    if (sending) return "Sending…";
    return offline ? "Waiting for connection" : "Waiting";
}

std::shared_ptr<PopupView> OutboxListView::create(const json&, const PopupActions& actions,
                                                  const PopupCallbacks& callbacks) {
    auto v = std::make_shared<OutboxListView>(actions, callbacks);
    v->build();
    return v;
}

OutboxListView::OutboxListView(PopupActions actions, PopupCallbacks callbacks)
    : PopupView(std::move(actions), std::move(callbacks)) {
    name = "OutboxListView";
}

OutboxListView::~OutboxListView() {
    // Covers a view destroyed without being hidden: the listener captures this and must not
    // outlive it. After onHide, listener_ is 0 and nothing is removed here.
    if (outbox::Outbox* box = outboxOf(session_); box && listener_) box->removeListener(listener_);
}

void OutboxListView::build() {
    const ScreenMetrics s = screen();
    width_ = s.screenWidth - 80;
    // The list is six rows high, 6 * 150 = 900, unless 62% of the screen is less: a screen 1000
    // high gives 620, and further rows scroll.
    const double listHeight = std::min(6 * kRowHeight, s.screenHeight * 0.62);
    const double height = kHead + listHeight + 30;
    PopupPanel panel =
        buildPopupPanel(width_, height, kHead, kTitle, true, kHead / 2, [this] { hide(); });
    panel.group->setPosition(s.centerX, s.centerY);
    insert(panel.group);
    engine::widget::ScrollViewOptions o;
    o.left = s.centerX - width_ / 2;
    // The panel is centred, so its top is half its height above centerY. Of the 30 added to the
    // height, 10 lie above the list and 20 below.
    o.top = s.centerY - height / 2 + kHead + 10;
    o.width = width_;
    o.height = listHeight;
    o.horizontalScrollDisabled = true;
    o.hideBackground = true;
    scroll_ = engine::widget::newScrollView(o);
    scroll_->name = "outboxList";
    insert(scroll_);
}

void OutboxListView::fill() {
    scroll_->content()->removeChildren();
    outbox::Outbox* box = outboxOf(session_);
    double y = 0;
    const Palette& p = palette();
    const TypeScale& t = type();
    if (!box || box->changes().empty()) {
        auto none =
            line("Nothing waits to be sent.", t.outboxChange, p.text.outboxNote, width_ - 60);
        none->setPosition(30, 30);
        scroll_->insert(none);
        scroll_->setScrollHeight(kRowHeight);
        return;
    }
    for (const outbox::Change& c : box->changes()) {
        auto row = engine::Group::create();
        row->name = "outboxRow";
        row->setPosition(0, y);
        const bool refused = c.state == outbox::State::Refused;
        const bool sending = box->isSending(c.id);
        // Of the 230 held back, 30 are the left margin and 200 belong to the button, which is
        // centred 100 from the right edge.
        const double textWidth = width_ - 230;
        auto where = line(placeOf(c), t.outboxPlace, p.text.outboxNote, textWidth);
        where->setPosition(30, 14);
        row->insert(where);
        auto what = line(c.label, t.outboxChange, p.text.outboxChange, textWidth);
        what->setPosition(30, 48);
        row->insert(what);
        auto state = line(stateOf(c, sending, box->offline()), t.outboxState,
                          refused ? p.text.outboxRefused : p.text.outboxNote, textWidth);
        // The state goes below the label's measured height, as a long label may wrap. With a label
        // 80 high and a state 30 high, the state starts at 136 and the row needs 136 + 30 + 20 =
        // 186; shorter content still gets kRowHeight.
        state->setPosition(30, 48 + what->height() + 8);
        row->insert(state);
        const double rowHeight = std::max(kRowHeight, state->y() + state->height() + 20);
        // A change on its way out gets no button, so it can't be dropped from here while it is
        // being sent.
        if (!sending) {
            engine::widget::LabelButtonOptions b;
            b.label = refused ? "Dismiss" : "Discard";
            b.font = p.button.outboxDiscard.font;
            b.labelColor = p.button.outboxDiscard.label;
            b.x = width_ - 100;
            b.y = rowHeight / 2;
            // The button keeps plain numbers instead of c or the view, because dropping a change
            // may alter the list c refers to and refill the rows. A noted serial that no longer
            // matches the current session makes the tap do nothing.
            const std::uint64_t id = c.id;
            const std::uint64_t serial = session_;
            b.onRelease = [id, serial, refused](const engine::TouchEvent&) {
                if (outbox::Outbox* o = outboxOf(serial)) refused ? o->dismiss(id) : o->discard(id);
            };
            auto button = engine::widget::newLabelButton(b);
            // Adding the change's own label tells apart buttons that all read alike to a screen
            // reader.
            button->accessName = b.label + " " + c.label;
            row->insert(button);
        }
        auto rule = engine::display::newRect(width_ - 40, 2);
        rule->setAnchor(0, 0);
        rule->setPosition(20, rowHeight - 2);
        rule->setFill(engine::Paint::solid(p.outboxRule));
        row->insert(rule);
        scroll_->insert(row);
        // Rows differ in height, so the position is summed up; the final sum is also the scroll
        // height.
        y += rowHeight;
    }
    scroll_->setScrollHeight(y);
}

void OutboxListView::onShow() {
    if (session::UserSession* s = session::UserSession::current()) {
        session_ = s->serial();
        listener_ = s->outbox().addListener([this](const outbox::Outbox::Notice& n) {
            if (n.event == outbox::Outbox::Event::Changed) fill();
        });
    }
    fill();
    setVisible(true);
}

void OutboxListView::onHide() {
    if (outbox::Outbox* box = outboxOf(session_); box && listener_) box->removeListener(listener_);
    // Zero tells the destructor that the listener is already gone.
    listener_ = 0;
}

void showOutboxList() {
    showPopup({OutboxListView::create, json::object(), {}});
}

}  // namespace ui
