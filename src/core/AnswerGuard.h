#pragma once

// Binds the answers of requests to what they were sent for: the object that sent them (a
// screen, a tab, a controller), the show of it that was on, and the subject it showed (an
// order id). An answer for anything else changes nothing and blocks nothing.
//
// The owner keeps one guard. A screen begins a show when it is shown (with its subject, when it
// has one) and ends it when it is hidden; an object without shows (a controller) never calls
// either and its guard simply lives as long as it does. Each request takes a ticket, a small
// copy that goes with the answer's callback and asks the guard's state, never the owner, so a
// ticket whose owner is gone is safe to ask:
//
//   isCurrent()     the owner lives and the show the ticket was taken in is still on;
//   subjectShown()  the owner lives and shows the ticket's subject now, in this show or a later
//                   one (the provider left order 10 and opened it again);
//   alive()         the owner lives.
//
// A change the provider sends takes its ticket from send(subject, kind): that subject is busy
// for that kind (a second tap sends nothing) until the answer calls answered(), whatever is on
// screen by then. Another subject is never blocked, and the mark outlives the show: the
// provider who comes back to order 5 finds its step still under way.
//
// The order screen, moving order 5 to its next status:
//
//   void OrderView::show(...)  { shown_.begin(orderId); ... }   // subject 5
//   void OrderView::hide(...)  { shown_.end(); }
//
//   void ProgressTab::step() {
//       const auto sent = screen_.send(5, "step");  // nothing while order 5's step is under way
//       if (!sent) return;
//       controller_.updateOrderData(order, fields, [this, sent = *sent](const json&) {
//           if (!sent.answered()) return;       // the screen is gone: `this` too
//           if (!sent.subjectShown()) return;   // order 8 is shown now: it keeps what it has
//           draw();
//       }, ...);
//   }
//
// A load that belongs to one show only binds its callback:
//
//   controller_.getOrderData(id, shown_.bind([this](const json& record) { onLoaded(record); }),
//                            shown_.bind([this](const std::string& m) { onLoadFailed(m); }));
//
// Within one show, the latest of several loads is LatestOnly's job.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

class AnswerGuard {
    struct State;

  public:
    // What a show is about: an order id, or nothing for a screen that shows no one thing.
    using Subject = std::optional<std::int64_t>;

    class Ticket {
      public:
        // A ticket of no owner: never current.
        Ticket() = default;

        bool alive() const { return !state_.expired(); }
        bool isCurrent() const;
        bool subjectShown() const;
        const Subject& subject() const { return subject_; }
        // For a ticket of send(): the answer has come, its subject is free again. False when
        // the owner is gone (nothing of it may be touched then).
        bool answered() const;

      private:
        friend class AnswerGuard;
        std::weak_ptr<State> state_;
        std::uint64_t show_ = 0;
        Subject subject_;
        std::string kind_;
        std::uint64_t send_ = 0;
    };

    AnswerGuard();
    ~AnswerGuard();
    AnswerGuard(const AnswerGuard&) = delete;
    AnswerGuard& operator=(const AnswerGuard&) = delete;

    // A new show, about `subject`: tickets of earlier shows stop being current.
    void begin(Subject subject = std::nullopt);
    // The owner is hidden: no ticket is current and no subject shown until the next begin.
    // The subject stays the one last shown (a change sent from a screen on top of it, such as
    // the value changer, still belongs to it).
    void end();
    bool showing() const;
    const Subject& subject() const;

    // A ticket of the current show.
    Ticket ticket() const;
    // fn, to run only while the current show is on; it is dropped otherwise.
    template <class Fn>
    auto bind(Fn fn) const {
        return [ticket = ticket(), fn = std::move(fn)](auto&&... args) {
            if (ticket.isCurrent()) fn(std::forward<decltype(args)>(args)...);
        };
    }
    // fn, to run in any show while the owner lives (a button made once, a controller's
    // answers).
    template <class Fn>
    auto whileAlive(Fn fn) const {
        return [ticket = ticket(), fn = std::move(fn)](auto&&... args) {
            if (ticket.alive()) fn(std::forward<decltype(args)>(args)...);
        };
    }

    // A change of `kind` ("step", "item") about `subject` (the order it changes): its ticket,
    // or nothing while one of that kind for that subject awaits its answer. The ticket belongs
    // to the current show; subjectShown() asks about its own subject.
    std::optional<Ticket> send(const Subject& subject, std::string_view kind);
    bool busy(const Subject& subject, std::string_view kind) const;

    // An order id as requests and scene parameters give it: a number, or numeric text (a deep
    // link). Anything else has no subject.
    static Subject subjectOf(const nlohmann::json& id);

  private:
    std::shared_ptr<State> state_;
};
