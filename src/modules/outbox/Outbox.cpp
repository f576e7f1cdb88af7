/*
 * Sends the provider's changes to the server one attempt at a time per order, and keeps them on
 * disk until they are settled. A new change is saved first and then either attempted at once or
 * left behind earlier ones of its order; the loop in drain picks up what waits, oldest first, and
 * reads an unsure change back before sending it. Answers return through guarded callbacks that
 * settle the change, tell the screen or the listeners, and then run drain again or set the retry
 * timer. The contents, the set of changes under way and the loop's current id are shared by all
 * these steps, so a change must leave the last two before drain can move on.
 */
#include "modules/outbox/Outbox.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Services/OrdersApi.h"
#include "core/DateText.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "modules/outbox/ReadBack.h"

namespace outbox {

namespace {

using nlohmann::json;

// The static null lets a reference be returned even when there is no result. Otherwise the
// reference points into the envelope and is good only as long as that lives.
const json& resultOf(const json& envelope) {
    static const json none;
    if (!envelope.is_object()) return none;
    auto it = envelope.find("result");
    return it == envelope.end() ? none : *it;
}

// An absent key gives JSON null, so a caller can name fields that the change does not hold.
json valueOr(const json& fields, const char* key) {
    auto it = fields.find(key);
    return it == fields.end() ? json() : *it;
}

// A success the screens would take for a refusal: a time change whose answer does not hold
// the new time.
std::optional<std::string> refusalInSuccess(const Change& c, const json& result) {
    // For example, a change with {"pickup_time": 1700000000} answered by a result without
    // "pickup_time" gives the message; a result that has the key passes, whatever its value. Only
    // the key the change itself carries is looked for.
    if (c.kind != Kind::Time) return std::nullopt;
    for (const char* key : {"pickup_time", "dropoff_time"})
        if (c.fields.contains(key) && (!result.is_object() || !result.contains(key)))
            return std::string("Can't set time. Check values");
    return std::nullopt;
}

// The error code overload does not throw for a file that is already gone or cannot be removed.
void removeFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

// folder_ is declared before contents_ in the class, so it is set when readContents takes it; keep
// that order. Nothing is sent from here. As offline_ starts false, networkBack does nothing for
// changes kept from an earlier run until an attempt has failed in this one; sendNow starts them.
Outbox::Outbox(std::string folder)
    : folder_(std::move(folder)),
      contents_(readContents(folder_)),
      alive_(std::make_shared<bool>(true)) {
    // The app may have ended while a change was out: it may have landed.
    for (Change& c : contents_.changes)
        if (c.state == State::Waiting && c.unsure)
            engine::log::line("Outbox: an unsure change waits");
}

// The flag goes down first, so an answer that arrives later finds it false or gone and does not
// touch this object.
Outbox::~Outbox() {
    *alive_ = false;
    cancelRetry();
}

// The callbacks passed in capture this, so they may run only while the outbox lives. Holding a
// weak_ptr keeps a pending answer from prolonging the flag's life.
OutcomeCallback Outbox::guard(std::function<void(const ApiOutcome&)> fn) {
    std::weak_ptr<bool> alive = alive_;
    return [alive, fn = std::move(fn)](const ApiOutcome& o, RequestId) {
        if (auto a = alive.lock(); a && *a) fn(o);
    };
}

// The pointer goes into the vector: adding or removing a change makes it invalid. Callbacks
// therefore carry the id and look the change up again.
Change* Outbox::changeOf(std::uint64_t id) {
    for (Change& c : contents_.changes)
        if (c.id == id) return &c;
    return nullptr;
}

std::optional<Change> Outbox::find(std::uint64_t id) const {
    for (const Change& c : contents_.changes)
        if (c.id == id) return c;
    return std::nullopt;
}

// Refused changes do not hold back later ones. Availability changes all have order 0, so they
// queue behind each other as if they were one order's.
bool Outbox::waitsForOrder(std::int64_t order) const {
    return std::any_of(contents_.changes.begin(), contents_.changes.end(), [&](const Change& c) {
        return c.state == State::Waiting && c.order == order;
    });
}

std::vector<Change> Outbox::waitingFor(std::int64_t order) const {
    std::vector<Change> out;
    for (const Change& c : contents_.changes)
        if (c.state == State::Waiting && c.order == order) out.push_back(c);
    return out;
}

std::size_t Outbox::waitingCount() const {
    return static_cast<std::size_t>(
        std::count_if(contents_.changes.begin(), contents_.changes.end(),
                      [](const Change& c) { return c.state == State::Waiting; }));
}

// Holds because a change has just two states: with 5 kept and 3 waiting, 2 are refused.
std::size_t Outbox::refusedCount() const {
    return contents_.changes.size() - waitingCount();
}

void Outbox::save() {
    writeContents(folder_, contents_);
}

void Outbox::notify(const Notice& notice) {
    // A listener may remove itself or others meanwhile.
    const auto listeners = listeners_;
    // The round runs over a copy, but each id is checked against the live map, so a listener
    // removed during the round is no longer called. One added during the round first hears the
    // next notice.
    for (const auto& [id, fn] : listeners)
        if (listeners_.count(id) && fn) fn(notice);
}

std::uint64_t Outbox::addListener(Listener listener) {
    const std::uint64_t id = nextListener_++;
    listeners_[id] = std::move(listener);
    return id;
}

void Outbox::removeListener(std::uint64_t id) {
    listeners_.erase(id);
}

std::string Outbox::photoPath(const Change& change) const {
    return folder_ + "/" + kPhotoFolder + "/" + change.fields.value("file", std::string());
}

std::uint64_t Outbox::submit(Change change, Answer answer, UploadProgress progress) {
    change.id = contents_.nextId++;
    change.madeAt = wallClockNow();
    change.state = State::Waiting;
    change.unsure = false;
    // Asked before the change joins the list, or it would find itself and never be sent at once.
    const bool behind = waitsForOrder(change.order);
    const std::uint64_t id = change.id;
    contents_.changes.push_back(std::move(change));
    // On disk before any attempt, so the change outlives the app ending from here on.
    save();
    changed();
    if (behind) {
        // Posted rather than called, so the caller has the returned id before its answer runs.
        engine::loop().post([answer, id] {
            if (answer) answer({Outcome::Kind::Queued, id, {}, {}});
        });
        return id;
    }
    // Listeners have just run and may have discarded the change; attempt looks it up again and
    // does nothing if it is gone.
    attempt(id, {std::move(answer), std::move(progress), true});
    return id;
}

std::optional<std::uint64_t> Outbox::submitPhoto(std::int64_t order, const std::string& path,
                                                 const json& imagesBefore, Answer answer,
                                                 UploadProgress progress) {
    engine::storage::TextRead bytes = engine::storage::readTextFile(path);
    if (!bytes.ok) {
        engine::log::line("Outbox: the photo cannot be read: " + bytes.error);
        return std::nullopt;
    }
    // submit gives the change this same nextId: with nextId at 7, the file is photo-7.jpg and the
    // change is number 7. Nothing may take an id between here and submit, or the two drift apart.
    const std::string file = "photo-" + std::to_string(contents_.nextId) + ".jpg";
    Change c = photo(order, file, imagesBefore);
    // The file is written before the change is recorded, so a photo that cannot be kept leaves no
    // change pointing at it.
    engine::storage::WriteResult w = engine::storage::writeFileAtomically(photoPath(c), bytes.text);
    if (!w.ok) {
        engine::log::line("Outbox: the photo cannot be kept: " + w.error);
        return std::nullopt;
    }
    return submit(std::move(c), std::move(answer), std::move(progress));
}

void Outbox::attempt(std::uint64_t id, Attempt a) {
    Change* c = changeOf(id);
    if (!c) return;
    // Kept for the answer: if this attempt never left, the mark goes back to what it was before.
    const bool wasUnsure = c->unsure;
    // Should the app end now, the change may have landed.
    c->unsure = true;
    save();
    inFlight_.insert(id);
    UploadProgress progress = a.progress;
    send(*c,
         guard([this, id, a, wasUnsure](const ApiOutcome& o) { onAttempt(id, a, o, wasUnsure); }),
         std::move(progress));
}

// Settles one attempt, first or later. The outcome is taken by value because a success may be
// turned into a refusal here.
void Outbox::onAttempt(std::uint64_t id, const Attempt& a, ApiOutcome o, bool wasUnsure) {
    // Cleared before any listener or drain runs: isSending must be false by then, and drain would
    // still count the order as busy.
    inFlight_.erase(id);
    // First attempts run beside the loop without holding it, so only the loop's own change frees
    // it.
    if (draining_ == id) draining_.reset();
    lastAttemptEnd_ = engine::loop().now();
    Change* c = changeOf(id);
    if (!c) return drain();  // discarded meanwhile: it was not under way, so nothing to do
    if (o.kind == ApiOutcome::Kind::Success) {
        if (auto refusal = refusalInSuccess(*c, resultOf(o.envelope))) {
            o.kind = ApiOutcome::Kind::Refused;
            o.envelope = {{"status", "error"}, {"message", *refusal}};
        }
    }
    // Any answer counts as contact, a refusal too, and starts the retry delays over at 5 s.
    if (!o.networkFailure()) {
        offline_ = false;
        retryStep_ = 0;
        lastContact_ = wallClockNow();
    }
    if (o.kind == ApiOutcome::Kind::Refused && isTokenRefusal(o.envelope) && !a.first) {
        // The service no longer takes the token: the change is not refused, its sender is.
        // It waits for the provider's next sign-in (the app goes back to sign-in). A first
        // attempt fails on its screen instead, which keeps what the provider typed.
        c->unsure = wasUnsure;
        save();
        changed();
        // No drain here: it would pick this same waiting change again and get the same refusal
        // over and over.
        return;
    }
    switch (o.kind) {
        case ApiOutcome::Kind::Success:
            landedNow(id, resultOf(o.envelope), &a);
            break;
        case ApiOutcome::Kind::Refused: {
            const std::string message = envelopeFailureText(o.envelope);
            if (a.first) {
                // The screen that sent it tells the provider; nothing is kept.
                removeChange(id);
                if (a.answer) a.answer({Outcome::Kind::Refused, id, {}, message});
            } else {
                c->state = State::Refused;
                c->refusal = message;
                c->unsure = false;
                // Copied because a listener told by changed() may dismiss the change, which would
                // leave c dangling.
                Change refused = *c;
                save();
                changed();
                notify({Event::Refused, refused, {}});
            }
            break;
        }
        case ApiOutcome::Kind::NotSent:
        case ApiOutcome::Kind::Unknown:
            offline_ = true;
            // An attempt that surely never left tells nothing new about earlier ones.
            if (o.kind == ApiOutcome::Kind::NotSent) c->unsure = wasUnsure;
            save();
            changed();
            if (a.first && a.answer) a.answer({Outcome::Kind::Kept, id, {}, "Connection Error"});
            scheduleRetry();
            // Returns without drain, so the next try waits for the timer, sendNow or networkBack
            // instead of following at once.
            return;
    }
    drain();
}

// Settles a change the server has made. An attempt is given when its own answer said so, and null
// when a read-back found the change there.
void Outbox::landedNow(std::uint64_t id, const json& result, const Attempt* a) {
    Change* c = changeOf(id);
    if (!c) return;
    // A copy, since removeChange erases the original before the notice goes out.
    Change done = *c;
    // The image this photo became is not a later photo's of the same order. The upload's
    // answer is the image; a read-back is the order.
    std::optional<std::int64_t> image;
    if (done.kind == Kind::Photo) {
        if (!a)
            image = landedImage(done, result);
        else if (const json* n =
                     result.is_object() && result.contains("id") ? &result["id"] : nullptr;
                 n && n->is_number_integer())
            image = n->get<std::int64_t>();
    }
    // With two photos waiting for order 12, both with images_before [5], the first landing as
    // image 6 makes the second's list [5, 6]. The save in removeChange puts this on disk.
    if (image)
        for (Change& later : contents_.changes)
            if (later.kind == Kind::Photo && later.order == done.order && later.id != id)
                later.fields["images_before"].push_back(*image);
    removeChange(id);
    if (a && a->first) {
        if (a->answer) a->answer({Outcome::Kind::Applied, id, result, {}});
    } else {
        notify({Event::Applied, done, result});
    }
}

// Every single removal comes through here, so the photo's file goes with its change and the timer
// stops once nothing waits. Pointers and references into the list are invalid afterwards.
void Outbox::removeChange(std::uint64_t id) {
    auto it = std::find_if(contents_.changes.begin(), contents_.changes.end(),
                           [id](const Change& c) { return c.id == id; });
    if (it == contents_.changes.end()) return;
    if (it->kind == Kind::Photo) removeFile(photoPath(*it));
    contents_.changes.erase(it);
    save();
    changed();
    if (waitingCount() == 0) cancelRetry();
}

// Starts at most one change and returns; the answer to it calls drain again, which is how the list
// empties.
void Outbox::drain() {
    if (draining_) return;
    // First attempts may be out while the loop runs, and nothing may overtake one of its own
    // order. With 3 and 4 of order 12 and 5 of order 20, and 3 under way, this skips 3 and 4 and
    // takes 5.
    std::set<std::int64_t> busyOrders;
    for (std::uint64_t id : inFlight_)
        if (const Change* c = changeOf(id)) busyOrders.insert(c->order);
    for (const Change& c : contents_.changes) {
        if (c.state != State::Waiting) continue;
        if (busyOrders.count(c.order)) continue;
        // This run replaces the pending retry; a failure sets a new timer.
        cancelRetry();
        draining_ = c.id;
        if (c.unsure)
            readBack(c.id);
        else
            attempt(c.id, {});
        return;
    }
}

void Outbox::readBack(std::uint64_t id) {
    Change* c = changeOf(id);
    if (!c) return;
    inFlight_.insert(id);
    read(*c, guard([this, id](const ApiOutcome& o) { onReadBack(id, o); }));
}

void Outbox::onReadBack(std::uint64_t id, const ApiOutcome& o) {
    inFlight_.erase(id);
    lastAttemptEnd_ = engine::loop().now();
    Change* c = changeOf(id);
    if (!c) {
        draining_.reset();
        return drain();
    }
    // Nothing was learned, so the change stays unsure and is read back again next time.
    if (o.networkFailure()) {
        draining_.reset();
        offline_ = true;
        changed();
        return scheduleRetry();
    }
    offline_ = false;
    retryStep_ = 0;
    lastContact_ = wallClockNow();
    if (o.ok() && landed(*c, resultOf(o.envelope))) {
        engine::log::line("Outbox: change " + std::to_string(id) + " had landed; not sent again");
        // Freed before listeners hear of it, so one that calls sendNow can start the next change;
        // the drain below then returns at once.
        draining_.reset();
        landedNow(id, resultOf(o.envelope), nullptr);
        return drain();
    }
    // Not there (or the read was refused): the server decides on the change itself.
    c->unsure = false;
    // draining_ stays set from the read-back into this attempt, so no other change slips in
    // between; onAttempt frees it.
    attempt(id, {});
}

// One timer at a time, with id 0 meaning none. Failures in a row wait 5, 15, 30, 60, 120 and then
// 300 s each time, as the step stops at the last entry.
void Outbox::scheduleRetry() {
    if (retryTimer_ || waitingCount() == 0) return;
    constexpr std::size_t steps = std::size(kRetryMs);
    const double delay = kRetryMs[std::min(retryStep_, steps - 1)];
    if (retryStep_ < steps - 1) ++retryStep_;
    std::weak_ptr<bool> alive = alive_;
    retryTimer_ = engine::loop().setBackgroundTimeout(delay, [this, alive] {
        if (auto a = alive.lock(); !a || !*a) return;
        // Cleared before drain, as this timer has fired: a later failure could not set a new one
        // while the id stood.
        retryTimer_ = 0;
        drain();
    });
}

void Outbox::cancelRetry() {
    // The destructor comes here too, possibly when the loop no longer exists.
    if (retryTimer_ && engine::hasLoop()) engine::loop().cancel(retryTimer_);
    retryTimer_ = 0;
}

// Goes ahead whatever the retry delay or the last failure. The delay step is not reset, so another
// failure waits for the next longer time.
void Outbox::sendNow() {
    if (waitingCount() == 0) return;
    drain();
}

void Outbox::networkBack() {
    if (!offline_ || waitingCount() == 0 || draining_) return;
    // If an attempt ended at 10000 ms, an answer at 11500 is ignored (1500 is under 2000) and one
    // at 12100 starts the loop.
    if (engine::loop().now() - lastAttemptEnd_ < kNetworkBackGapMs) return;
    drain();
}

bool Outbox::discard(std::uint64_t id) {
    Change* c = changeOf(id);
    // A change under way, even one only being read back, cannot be given up, as it may be landing.
    // A refused one goes through dismiss.
    if (!c || c->state != State::Waiting || inFlight_.count(id)) return false;
    removeChange(id);
    return true;
}

bool Outbox::dismiss(std::uint64_t id) {
    Change* c = changeOf(id);
    if (!c || c->state != State::Refused) return false;
    removeChange(id);
    return true;
}

void Outbox::discardAll() {
    cancelRetry();
    for (const Change& c : contents_.changes)
        if (c.kind == Kind::Photo) removeFile(photoPath(c));
    // nextId is left as it is, so a late answer for a discarded change cannot match one submitted
    // afterwards.
    contents_.changes.clear();
    contents_.drafts.clear();
    inFlight_.clear();
    draining_.reset();
    std::error_code ignored;
    // The contents are not saved here: a missing file already reads as empty, and writing would
    // bring the folder back.
    std::filesystem::remove_all(folder_, ignored);
    changed();
}

std::string Outbox::draft(std::int64_t order) const {
    auto it = contents_.drafts.find(order);
    return it == contents_.drafts.end() ? std::string() : it->second;
}

// Empty text removes the draft. Text that changes nothing returns early, which spares rewriting
// the whole file.
void Outbox::setDraft(std::int64_t order, const std::string& text) {
    auto it = contents_.drafts.find(order);
    if (text.empty()) {
        if (it == contents_.drafts.end()) return;
        contents_.drafts.erase(it);
    } else {
        if (it != contents_.drafts.end() && it->second == text) return;
        contents_.drafts[order] = text;
    }
    save();
}

// Each kind must hand reply to exactly one call. A kind without one would never be answered, and
// would stay in inFlight_ and block its order.
void Outbox::send(const Change& c, OutcomeCallback done, UploadProgress progress) {
    OrdersApi& api = OrdersApi::init();
    const json order = c.order;
    const json& f = c.fields;
    OutcomeReply reply{std::move(done)};
    switch (c.kind) {
        case Kind::Status:
            // Only the name is sent; the status number in the fields stays on the phone.
            api.updateOrder(order, {{"status", valueOr(f, "status")}}, std::move(reply));
            return;
        case Kind::Finalize:
            api.finalizeOrder(order, std::move(reply));
            return;
        case Kind::Note:
            api.newNote(order, valueOr(f, "user_id"), valueOr(f, "note"), std::move(reply));
            return;
        case Kind::Photo:
            api.uploadFile(FileRecord{f.value("file", std::string()), folder_ + "/" + kPhotoFolder,
                                      "image/jpeg"},
                           "Order", order, std::move(reply), std::move(progress));
            return;
        case Kind::ItemChange:
            api.modifyItem(order, valueOr(f, "orderitem_id"),
                           {{"quantity", valueOr(f, "quantity")}, {"price", valueOr(f, "price")}},
                           std::move(reply));
            return;
        case Kind::ItemAdd:
            api.addOrderItem(order, valueOr(f, "service_id"),
                             {{"quantity", valueOr(f, "quantity")}, {"price", valueOr(f, "price")}},
                             std::move(reply));
            return;
        case Kind::ItemRemove:
            api.removeOrderItem(order, valueOr(f, "orderitem_id"), std::move(reply));
            return;
        case Kind::RushWaiver:
            api.rushOrder(valueOr(f, "user_id"), order, 2, std::move(reply));
            return;
        case Kind::Time:
            api.updateOrder(order,
                            {{"pickup_time", valueOr(f, "pickup_time")},
                             {"dropoff_time", valueOr(f, "dropoff_time")}},
                            std::move(reply));
            return;
        case Kind::Availability:
            api.updateProviderTimes(valueOr(f, "user_id"), valueOr(f, "add_times"),
                                    valueOr(f, "delete_times"), std::move(reply));
            return;
    }
}

// Makes the request whose answer landed() judges. As in send, each way of reading back must pass
// reply on, or the loop stays held by this change.
void Outbox::read(const Change& c, OutcomeCallback done) {
    OrdersApi& api = OrdersApi::init();
    OutcomeReply reply{std::move(done)};
    switch (readBackOf(c.kind)) {
        case ReadBack::Order:
            api.getOrder(json(c.order), std::move(reply));
            return;
        case ReadBack::Notes:
            api.getNotes(json(c.order), true, std::move(reply));
            return;
        case ReadBack::Times:
            api.getProviderTimes(valueOr(c.fields, "user_id"), std::move(reply));
            return;
    }
}

}  // namespace outbox
