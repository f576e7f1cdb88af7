/*
 * Ties a band to the current session's outbox. attach notes the session's serial and its listener,
 * each Changed notice leads to refresh, and refresh lets the waiting text win over the screen's
 * own.
 */
#include "ui/common/OutboxBand.h"

#include "modules/session/UserSession.h"
#include "ui/common/OutboxListView.h"

namespace ui {

namespace {

// Looks the session up anew each time, so once another session is current, or none, the result is
// nullptr and not the wrong outbox.
outbox::Outbox* outboxOf(std::uint64_t serial) {
    session::UserSession* s = session::UserSession::current();
    return s && s->serial() == serial ? &s->outbox() : nullptr;
}

}  // namespace

std::shared_ptr<OutboxBand> OutboxBand::create(double top) {
    auto band = std::make_shared<OutboxBand>();
    band->build(top);
    return band;
}

OutboxBand::~OutboxBand() {
    detach();
}

void OutboxBand::attach() {
    // Dropping the earlier listener first keeps repeated calls from adding up.
    detach();
    if (session::UserSession* s = session::UserSession::current()) {
        session_ = s->serial();
        listener_ = s->outbox().addListener([this](const outbox::Outbox::Notice& n) {
            if (n.event == outbox::Outbox::Event::Changed) refresh();
        });
    }
    refresh();
}

void OutboxBand::detach() {
    if (outbox::Outbox* box = outboxOf(session_); box && listener_) box->removeListener(listener_);
    listener_ = 0;
    session_ = 0;
}

void OutboxBand::setOwnText(const std::string& text) {
    own_ = text;
    refresh();
}

void OutboxBand::refresh() {
    outbox::Outbox* box = outboxOf(session_);
    const std::string waiting =
        box ? waitingText(box->waitingCount(), box->refusedCount(), box->offline()) : "";
    if (!waiting.empty())
        setText(waiting, [] { showOutboxList(); });
    else
        setText(own_);
}

}  // namespace ui
