#pragma once

// The provider's changes on their way to the server, kept on this phone until they are there.
// One Outbox belongs to one signed-in user and keeps its state in that user's folder
// (OutboxFile.h), so nothing survives for or is sent under another user.
//
// Submitting: a change is written to disk first, then sent at once, unless earlier changes of
// the same order still wait: it then waits behind them (Queued). Its answer says what became of
// the attempt:
//   Applied  the server made it (result: the server's result);
//   Refused  the server said no (message: the server's); the change is gone;
//   Kept     a network failure: the change stays and will be sent later;
//   Queued   it waits behind earlier changes of its order.
// Kept and queued changes go later one at a time, in the order made: when the retry timer
// fires (5 s, then longer, up to 5 min; no timer while nothing waits), when sendNow is called
// (sign-in, start) and when any request is answered again (networkBack). Their outcomes come
// to the listeners: Applied, or Refused, after which the change stays in the list, marked
// refused, until the provider dismisses it.
//
// A refusal of the token itself (it expired) refuses no change that waits: it waits on for the
// provider's next sign-in. (A first attempt's screen is told, as of any refusal.)
//
// Nothing is applied twice: before each attempt the change is marked unsure on disk; an attempt
// that surely never left clears the mark again, any other failure (a timeout, a cut reply, the
// app killed meanwhile) keeps it, and an unsure change is read back first (ReadBack.h): one
// that already landed is dropped without being sent.
//
//   outbox.submit(outbox::statusStep(12, "Pickup Complete", 2, "Pick-up Complete"),
//                 [](const outbox::Outcome& o) { if (o.kind == outbox::Outcome::Kind::Kept) ...;
//                 });

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Services/API.h"
#include "modules/outbox/Change.h"
#include "modules/outbox/OutboxFile.h"

namespace outbox {

struct Outcome {
    enum class Kind { Applied, Refused, Kept, Queued };
    Kind kind = Kind::Queued;
    std::uint64_t change = 0;
    nlohmann::json result;  // Applied
    std::string message;    // Refused: the server's message; Kept: "Connection Error"
};
using Answer = std::function<void(const Outcome& outcome)>;

class Outbox {
  public:
    enum class Event {
        Changed,  // the list changed (added, sent, discarded, refused, dismissed)
        Applied,  // a change sent after its first attempt landed (change: the one sent)
        Refused   // one sent after its first attempt was refused
    };
    struct Notice {
        Event event = Event::Changed;
        Change change;          // Applied, Refused
        nlohmann::json result;  // Applied: the server's result (empty when read back)
    };
    using Listener = std::function<void(const Notice& notice)>;

    // Retry delays after failed attempts, the last repeated.
    static constexpr double kRetryMs[] = {5000, 15000, 30000, 60000, 120000, 300000};
    // An answer elsewhere sends what waits only this long after the last attempt ended.
    static constexpr double kNetworkBackGapMs = 2000;

    // folder: the user's own (absolute; made when first written).
    explicit Outbox(std::string folder);
    ~Outbox();
    Outbox(const Outbox&) = delete;
    Outbox& operator=(const Outbox&) = delete;

    const std::string& folder() const { return folder_; }

    std::uint64_t submit(Change change, Answer answer, UploadProgress progress = nullptr);
    // A photo: the file is copied into the outbox folder first (the original may be replaced
    // or removed afterwards). Nothing, and a log line, when the file cannot be read or copied.
    std::optional<std::uint64_t> submitPhoto(std::int64_t order, const std::string& path,
                                             const nlohmann::json& imagesBefore, Answer answer,
                                             UploadProgress progress = nullptr);

    // Every change kept, waiting or refused, in the order made.
    const std::vector<Change>& changes() const { return contents_.changes; }
    // The waiting changes of an order (0: availability), in the order made.
    std::vector<Change> waitingFor(std::int64_t order) const;
    std::size_t waitingCount() const;
    std::size_t refusedCount() const;
    std::optional<Change> find(std::uint64_t id) const;
    // Whether the change is under way now.
    bool isSending(std::uint64_t id) const { return inFlight_.count(id) != 0; }
    // The last attempt failed for lack of network, and changes still wait.
    bool offline() const { return offline_ && waitingCount() > 0; }
    // Wall-clock seconds of the last attempt that reached the server (0: none this run).
    double lastContact() const { return lastContact_; }

    // Gives up a waiting change (not the one under way) and its photo. False when there is
    // no such change.
    bool discard(std::uint64_t id);
    // A refused change leaves the list.
    bool dismiss(std::uint64_t id);
    // Every change, draft and photo of this user goes.
    void discardAll();

    // Sends what waits now (unless a change is under way).
    void sendNow();
    // A request was answered: what waits goes now, unless an attempt ended moments ago.
    void networkBack();

    // Draft notes: the text typed for an order and not sent, kept on disk.
    std::string draft(std::int64_t order) const;
    void setDraft(std::int64_t order, const std::string& text);
    bool hasDrafts() const { return !contents_.drafts.empty(); }
    std::size_t drafts() const { return contents_.drafts.size(); }

    // The absolute path of a photo change's file.
    std::string photoPath(const Change& change) const;

    std::uint64_t addListener(Listener listener);
    void removeListener(std::uint64_t id);

  private:
    struct Attempt {
        Answer answer;  // the first attempt's; later ones report to the listeners
        UploadProgress progress;
        bool first = false;
    };
    Change* changeOf(std::uint64_t id);
    bool waitsForOrder(std::int64_t order) const;
    void save();
    void notify(const Notice& notice);
    void changed() { notify({Event::Changed, {}, {}}); }

    // The sending loop: the first waiting change, read back first when unsure.
    void drain();
    void attempt(std::uint64_t id, Attempt attempt);
    void readBack(std::uint64_t id);
    void onAttempt(std::uint64_t id, const Attempt& attempt, ApiOutcome outcome, bool wasUnsure);
    void onReadBack(std::uint64_t id, const ApiOutcome& outcome);
    void landedNow(std::uint64_t id, const nlohmann::json& result, const Attempt* first);
    void scheduleRetry();
    void cancelRetry();
    void removeChange(std::uint64_t id);
    // The call that sends a change, or that reads back what it touches.
    void send(const Change& change, OutcomeCallback done, UploadProgress progress);
    void read(const Change& change, OutcomeCallback done);
    // Answers are dropped once this outbox is gone.
    OutcomeCallback guard(std::function<void(const ApiOutcome&)> fn);

    std::string folder_;
    Contents contents_;
    // Changes under way: first attempts (one per order) and the sending loop's one.
    std::set<std::uint64_t> inFlight_;
    std::optional<std::uint64_t> draining_;
    std::uint64_t retryTimer_ = 0;
    std::size_t retryStep_ = 0;
    double lastAttemptEnd_ = -1e18;
    double lastContact_ = 0;
    bool offline_ = false;
    std::map<std::uint64_t, Listener> listeners_;
    std::uint64_t nextListener_ = 1;
    std::shared_ptr<bool> alive_;
};

}  // namespace outbox
