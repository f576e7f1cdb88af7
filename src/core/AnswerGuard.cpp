/*
 * Keeps the guard's counters and marks in one shared State, which tickets reach through weak
 * pointers, so their questions turn false once the guard is destroyed. begin() and end() move the
 * show number on, send() marks a subject and kind as busy, and the ticket's answered() clears that
 * mark.
 */
#include "core/AnswerGuard.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "core/NumberText.h"

struct AnswerGuard::State {
    std::uint64_t show = 0;
    // An owner without shows counts as showing for as long as it lives.
    bool showing = true;
    Subject subject;
    std::uint64_t lastSend = 0;
    // Per subject and kind, the send that awaits its answer.
    std::map<std::pair<Subject, std::string>, std::uint64_t, std::less<>> busy;
};

AnswerGuard::AnswerGuard() : state_(std::make_shared<State>()) {}

AnswerGuard::~AnswerGuard() = default;

void AnswerGuard::begin(Subject subject) {
    // The number, not the subject, tells shows apart: order 10 opened, hidden and opened again
    // goes from show 1 to 3, so a ticket of show 1 fails isCurrent() yet passes subjectShown().
    ++state_->show;
    state_->showing = true;
    state_->subject = subject;
}

void AnswerGuard::end() {
    ++state_->show;
    state_->showing = false;
}

bool AnswerGuard::showing() const {
    return state_->showing;
}

const AnswerGuard::Subject& AnswerGuard::subject() const {
    return state_->subject;
}

AnswerGuard::Ticket AnswerGuard::ticket() const {
    Ticket t;
    t.state_ = state_;
    t.show_ = state_->show;
    t.subject_ = state_->subject;
    return t;
}

std::optional<AnswerGuard::Ticket> AnswerGuard::send(const Subject& subject,
                                                     std::string_view kind) {
    if (busy(subject, kind)) return std::nullopt;
    Ticket t = ticket();
    t.subject_ = subject;
    t.kind_ = std::string(kind);
    // Counting starts at 1, so a send_ of 0 means the ticket came from ticket() and has no mark to
    // clear.
    t.send_ = ++state_->lastSend;
    state_->busy[{subject, t.kind_}] = t.send_;
    return t;
}

bool AnswerGuard::busy(const Subject& subject, std::string_view kind) const {
    return state_->busy.count({subject, std::string(kind)}) != 0;
}

AnswerGuard::Subject AnswerGuard::subjectOf(const nlohmann::json& id) {
    const std::optional<double> number = toNumber(id);
    // Infinity equals its own floor, hence the separate finiteness test; 10.5 differs from 10 and
    // gives no subject.
    if (!number || !std::isfinite(*number) || *number != std::floor(*number)) return std::nullopt;
    return static_cast<std::int64_t>(*number);
}

bool AnswerGuard::Ticket::isCurrent() const {
    const std::shared_ptr<State> s = state_.lock();
    return s && s->showing && s->show == show_;
}

bool AnswerGuard::Ticket::subjectShown() const {
    const std::shared_ptr<State> s = state_.lock();
    // Two empty subjects compare equal, so a ticket without one counts as shown on a screen
    // without one.
    return s && s->showing && s->subject == subject_;
}

bool AnswerGuard::Ticket::answered() const {
    const std::shared_ptr<State> s = state_.lock();
    if (!s) return false;
    // Only this send's own mark: answering twice frees nothing sent later.
    auto it = s->busy.find({subject_, kind_});
    // If send 1 is answered and send 2 follows, a repeated answer to send 1 finds mark 2 and
    // leaves it.
    if (send_ && it != s->busy.end() && it->second == send_) s->busy.erase(it);
    return true;
}
