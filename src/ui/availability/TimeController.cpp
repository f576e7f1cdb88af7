/*
 * Answers whether a slot is on by asking three layers in turn: the toggles in log_, the saves
 * waiting in the session's outbox, and serverTimes_. Loads and kept answers fill the bottom layer,
 * while toggles are appended to the top one. updateTimeTable() sends the whole log, through the
 * outbox or straight to the server, and cuts the sent entries off once they are accepted. It then
 * drops loads still out, since their answers may predate the save.
 */
#include "ui/availability/TimeController.h"

#include <algorithm>
#include <ctime>

#include "Services/OrdersApi.h"
#include "engine/json/Json.h"
#include "models/Model.h"
#include "modules/session/UserSession.h"

using nlohmann::json;

TimeTableUpdate splitChanges(const std::vector<TimeChange>& log) {
    TimeTableUpdate out;
    for (const TimeChange& c : log) (c.add ? out.add_times : out.delete_times).push_back(c.moment);
    return out;
}

// tm counts years from 1900 and months from 0, so 2025, 3, 12, 8 becomes 125, 2, 12, 8; minutes
// and seconds stay zero from the initialiser.
std::int64_t TimeController::encodeTime(int year, int month, int day, int hour) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    // The C library decides whether summer time applies at that wall time.
    t.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&t));
}

bool TimeController::timeExist(std::int64_t moment) const {
    // Newest entry first, so the last toggle decides: after add, rm, add of one moment the search
    // stops at the final add.
    for (auto it = log_.rbegin(); it != log_.rend(); ++it)
        if (it->moment == moment) return it->add;
    // An optional holding false is an answer too: a waiting delete hides the moment even while the
    // server set still has it.
    if (std::optional<bool> waiting = waitingState(moment)) return *waiting;
    return serverTimes_.count(moment) > 0;
}

std::optional<bool> TimeController::waitingState(std::int64_t moment) const {
    session::UserSession* s = session::UserSession::current();
    if (!s) return std::nullopt;
    const std::vector<outbox::Change> saves = s->outbox().waitingFor(0);
    // Both loops run backwards, so the last save in the list that toggled the moment wins, and
    // within it the last entry. Entries that are not a pair are passed over.
    for (auto c = saves.rbegin(); c != saves.rend(); ++c) {
        const json log = c->fields.value("log", json::array());
        for (auto e = log.rbegin(); e != log.rend(); ++e)
            if (e->is_array() && e->size() == 2 && wholeNumber((*e)[0]) == moment)
                return (*e)[1].is_boolean() && (*e)[1].get<bool>();
    }
    return std::nullopt;
}

namespace {
std::string timesKey(const json& userId) {
    return LastKnown::key(OrdersApi::LISTTIMES, {{"user_id", userId}});
}
}  // namespace

bool TimeController::showKeptTimes(const json& userId) {
    session::UserSession* s = session::UserSession::current();
    if (!s) return false;
    std::optional<LastKnown::Answer> kept = s->answers().recall(timesKey(userId));
    if (!kept) return false;
    engine::json::Decoded d = engine::json::decode(kept->text);
    const json* result = d.ok ? member(d.value, "result") : nullptr;
    const json* simple = result ? member(*result, "simple_times") : nullptr;
    if (!simple || !simple->is_array()) return false;
    setTimes(*simple);
    keptAt_ = kept->savedAt;
    return true;
}

void TimeController::addTime(std::int64_t moment) {
    log_.push_back({moment, true});
}

void TimeController::removeTime(std::int64_t moment) {
    log_.push_back({moment, false});
}

void TimeController::setTimes(const json& moments) {
    // Cleared before the type check: anything but an array leaves the set empty, which is why
    // callers test for an array first.
    serverTimes_.clear();
    if (!moments.is_array()) return;
    for (const json& m : moments) {
        if (auto whole = wholeNumber(m)) {
            serverTimes_.insert(*whole);
        } else if (m.is_string()) {
            // With exceptions turned off, unreadable text gives a discarded value instead of
            // throwing; "1700000000" as text ends up as the same number as without the quotes.
            const json parsed = json::parse(m.get<std::string>(), nullptr, false);
            if (auto n = wholeNumber(parsed)) serverTimes_.insert(*n);
        }
    }
}

void TimeController::loadTimes(const json& userId, std::function<void()> loaded) {
    const LatestOnly::Tag tag = loads_.begin();
    OrdersApi::init().getProviderTimes(
        userId, life_.whileAlive(
                    [this, tag, userId, loaded = std::move(loaded)](const json& reply, RequestId) {
                        if (!loads_.isLatest(tag)) return;
                        if (!reply.is_object() || reply.value("status", json()) != "ok") return;
                        const json* result = member(reply, "result");
                        const json* simple = result ? member(*result, "simple_times") : nullptr;
                        if (!simple || !simple->is_array()) return;
                        setTimes(*simple);
                        keptAt_.reset();
                        if (session::UserSession* s = session::UserSession::current())
                            s->answers().keep(timesKey(userId), engine::json::encode(reply));
                        if (loaded) loaded();
                    }));
}

bool TimeController::updateTimeTable(const json& userId, Success success, Failure failure,
                                     Kept kept) {
    if (saving_) return false;
    saving_ = true;
    // New toggles go to the end, so the first entries, this many, are the ones in this request: 3
    // sent and 1 made meanwhile leaves 1 after the erase.
    const std::size_t sent = log_.size();
    const TimeTableUpdate update = splitChanges(log_);
    session::UserSession* s = session::UserSession::current();
    if (s && kept && wholeNumber(userId)) {
        // Through the outbox: kept on this phone when the network is away.
        outbox::Change save = outbox::availability(*wholeNumber(userId), json(update.add_times),
                                                   json(update.delete_times));
        // The two lists alone cannot tell whether an add or a delete of one moment came last, so
        // the ordered log travels with the save as [moment, add] pairs for waitingState() to read.
        json log = json::array();
        for (const TimeChange& c : log_) log.push_back({c.moment, c.add});
        save.fields["log"] = std::move(log);
        s->outbox().submit(std::move(save), life_.whileAlive([this, sent, success, failure,
                                                              kept](const outbox::Outcome& o) {
            // Freed before the actions run, so one of them may start the next save.
            saving_ = false;
            using Kind = outbox::Outcome::Kind;
            if (o.kind == Kind::Refused) {
                if (failure) failure(o.message);
                return;
            }
            // Sent, or kept in the outbox: either way these toggles are no longer the screen's.
            log_.erase(log_.begin(),
                       log_.begin() + static_cast<std::ptrdiff_t>(std::min(sent, log_.size())));
            loads_.drop();
            if (o.kind == Kind::Applied) {
                if (success) success();
            } else {
                kept(o.change, o.kind == Kind::Kept);
            }
        }));
        return true;
    }
    OrdersApi::init().updateProviderTimes(
        userId, json(update.add_times), json(update.delete_times),
        life_.whileAlive([this, sent, success = std::move(success), failure = std::move(failure)](
                             const json& reply, RequestId) {
            saving_ = false;
            if (!reply.is_object() || reply.value("status", json()) != "ok") {
                if (failure) failure(envelopeFailureText(reply));
                return;
            }
            // std::min keeps the erase within the log if clearChanges() ran meanwhile.
            // serverTimes_ is not touched here; the saved times arrive with the next applied load.
            log_.erase(log_.begin(),
                       log_.begin() + static_cast<std::ptrdiff_t>(std::min(sent, log_.size())));
            // A load sent before the save may describe the times before it.
            loads_.drop();
            if (success) success();
        }));
    return true;
}
