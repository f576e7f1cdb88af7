/*
 * Keeps the table of running transfers and turns their outcomes into events on the engine's loop.
 * A transfer is entered under a new id, given its limits, then handed to the installed responder
 * or to the Qt transport. Presence in the table is what makes an id live: its final event or a
 * cancel takes it out, and queued events that come later find nothing and stop. The table, limits
 * and responder are shared globals without locking, so callers are expected to stay on one thread.
 */
#include "engine/net/Http.h"

#include "engine/core/AsciiText.h"

#include "engine/core/Engine.h"
#include "engine/net/Transport.h"
#include "engine/storage/Files.h"
#include "engine/storage/Paths.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <utility>

namespace engine::net {

namespace {

struct Entry {
    Listener listener;
    // Stops the work behind the transfer; empty until setAbort fills it in.
    std::function<void()> abort;
};

std::map<RequestId, Entry> entries;
RequestId lastId = 0;
Responder responder;
Limits currentLimits;

// The limits of a transfer started now: its own where it names them, else the defaults.
detail::Bounds boundsOf(int deadlineMs, int defaultDeadlineMs, std::int64_t maxBytes,
                        std::int64_t defaultMaxBytes) {
    // The deadline is kept both as a point in time and as a duration. A deadlineMs of 0 with a
    // default of 30000 gives 30000.
    const int ms = deadlineMs > 0 ? deadlineMs : defaultDeadlineMs;
    return {std::chrono::steady_clock::now() + std::chrono::milliseconds(ms), ms,
            maxBytes > 0 ? maxBytes : defaultMaxBytes};
}

// Requests made on an earlier loop (a previous test, say) can never finish: their events were
// queued on a loop that is gone.
void dropStale() {
    static std::uint64_t generation = 0;
    if (generation == loopGeneration()) return;
    // Stored before cancelling, so an abort function that comes back here does not start a second
    // sweep.
    generation = loopGeneration();
    cancelAll();
}

RequestId start(Listener listener) {
    // Has to run before the new entry is added, or the sweep would cancel that one too.
    dropStale();
    static bool probeInstalled = false;  // lets the headless runtime wait for requests
    if (!probeInstalled) {
        setNetworkInFlightProbe(&inFlightCount);
        probeInstalled = true;
    }
    // Ids keep counting across loops, so an old id does not match a newer request.
    const RequestId id = ++lastId;
    entries[id] = Entry{std::move(listener), {}};
    return id;
}

Headers withContentType(Headers headers, const std::string& contentType) {
    if (contentType.empty()) return headers;
    // The map's keys are case-sensitive, so several spellings of the header may be present; all
    // are erased before the new one is set.
    for (auto it = headers.begin(); it != headers.end();)
        it = text::equalsIgnoringAsciiCase(it->first, "Content-Type") ? headers.erase(it)
                                                                      : std::next(it);
    headers["Content-Type"] = contentType;
    return headers;
}

Event eventFor(RequestId id, const std::string& url, Phase phase) {
    Event e;
    e.requestId = id;
    e.url = url;
    e.phase = phase;
    return e;
}

// Answers a request from the installed responder, as later loop events. The limits hold on the
// loop's clock: a reply due after the deadline fails at the deadline.
void respond(RequestId id, Sent sent, std::string filePath, detail::Bounds bounds) {
    // A copy, so the request is answered by the responder it started with even if setResponder
    // changes it before the event runs.
    Responder answer = responder;
    loop().post([id, sent = std::move(sent), filePath = std::move(filePath), answer, bounds] {
        if (!detail::isActive(id)) return;
        Reply reply = answer(sent);
        // With a delay of 5000 and a deadline of 2000 the failure comes after 2000 ms; a delay
        // equal to the deadline still succeeds.
        const bool late = reply.delayMs > bounds.deadlineMs;
        if (late) reply.delayMs = bounds.deadlineMs;
        auto finish = [id, url = sent.url, filePath, reply, late, bounds,
                       upload = sent.kind == Sent::Kind::Upload,
                       size = static_cast<std::int64_t>(sent.body.size())] {
            // Checked again because the request may be cancelled during the delay.
            if (!detail::isActive(id)) return;
            if (late) return detail::fail(id, url, detail::kTimedOut);
            if (reply.networkError) return detail::fail(id, url, reply.errorText, reply.failure);
            if (static_cast<std::int64_t>(reply.body.size()) > bounds.maxBytes)
                return detail::fail(id, url, detail::tooLargeReason(bounds.maxBytes));
            Event e = eventFor(id, url, Phase::Ended);
            e.status = reply.status;
            e.responseHeaders = reply.headers;
            e.bytesTransferred = static_cast<std::int64_t>(reply.body.size());
            e.bytesEstimated = e.bytesTransferred;
            if (upload) {
                // The whole file went out before the answer.
                Event progress = eventFor(id, url, Phase::Progress);
                progress.bytesTransferred = progress.bytesEstimated = size;
                detail::deliver(id, progress, false);
            }
            if (filePath.empty()) {
                e.response = reply.body;
            } else {
                // Copied before filePath is set and sent before the write, so if writing fails the
                // listener sees this progress and then an error.
                Event progress = e;
                progress.phase = Phase::Progress;
                detail::deliver(id, progress, false);
                storage::WriteResult w = storage::writeFileAtomically(filePath, reply.body);
                if (!w.ok) return detail::fail(id, url, w.error);
                e.filePath = filePath;
            }
            detail::deliver(id, std::move(e), true);
        };
        if (reply.delayMs > 0) {
            EventLoop* on = &loop();
            const TimerId timer = on->setTimeout(reply.delayMs, finish);
            detail::setAbort(id, [on, timer] {
                // Only on that loop: timer ids of another loop mean other timers.
                if (hasLoop() && &loop() == on) on->cancel(timer);
            });
        } else {
            finish();
        }
    });
}

}  // namespace

const char* phaseName(Phase phase) {
    switch (phase) {
        case Phase::Began:
            return "began";
        case Phase::Progress:
            return "progress";
        case Phase::Ended:
            break;
    }
    return "ended";
}

const char* failureName(Failure failure) {
    switch (failure) {
        case Failure::NotSent:
            return "not_sent";
        case Failure::Unknown:
            return "unknown";
        case Failure::None:
            break;
    }
    return "none";
}

nlohmann::json toJson(const Event& e) {
    nlohmann::json j = {{"name", "networkRequest"},
                        {"requestId", e.requestId},
                        {"url", e.url},
                        {"phase", phaseName(e.phase)},
                        {"isError", e.isError},
                        {"failure", failureName(e.failure)},
                        {"status", e.status},
                        {"response", e.response},
                        {"responseHeaders", e.responseHeaders},
                        {"bytesTransferred", e.bytesTransferred},
                        {"bytesEstimated", e.bytesEstimated}};
    if (!e.filePath.empty()) j["filePath"] = e.filePath;
    return j;
}

void preconnect(const std::string& url) {
    if (!responder) detail::preconnectWithQt(url);
}

RequestId request(Request r, Listener listener) {
    const RequestId id = start(std::move(listener));
    const detail::Bounds bounds = boundsOf(r.deadlineMs, currentLimits.requestDeadlineMs,
                                           r.maxBytes, currentLimits.replyBytes);
    if (responder)
        respond(id, Sent{Sent::Kind::Request, r.method, r.url, r.headers, r.body}, {}, bounds);
    else
        detail::sendWithQt(id, r, bounds);
    return id;
}

RequestId upload(Upload u, Listener listener) {
    const RequestId id = start(std::move(listener));
    // Done before the paths split, so the responder and the network get the same headers.
    u.headers = withContentType(std::move(u.headers), u.contentType);
    const detail::Bounds bounds =
        boundsOf(u.deadlineMs, currentLimits.fileDeadlineMs, u.maxBytes, currentLimits.replyBytes);
    if (responder) {
        // The responder needs the bytes in memory. If reading fails the caller still gets an id,
        // and the failure arrives as its final event.
        storage::TextRead file = storage::readTextFile(u.filePath);
        if (!file.ok) {
            detail::fail(id, u.url, file.error, Failure::NotSent);
            return id;
        }
        respond(id, Sent{Sent::Kind::Upload, u.method, u.url, u.headers, std::move(file.text)}, {},
                bounds);
    } else {
        detail::uploadWithQt(id, u, bounds);
    }
    return id;
}

RequestId download(Download d, Listener listener) {
    const RequestId id = start(std::move(listener));
    // Checked before "began" is queued, so a refused download yields just its final event.
    if (!storage::isSafeName(d.fileName) || d.directory.empty()) {
        detail::fail(id, d.url, "Not a file name inside the directory: " + d.fileName,
                     Failure::NotSent);
        return id;
    }
    const std::string filePath = d.directory + "/" + d.fileName;
    const detail::Bounds bounds =
        boundsOf(d.deadlineMs, currentLimits.fileDeadlineMs, d.maxBytes, currentLimits.fileBytes);
    // Queued before the transfer starts, so it comes ahead of that transfer's other events.
    detail::deliver(id, eventFor(id, d.url, Phase::Began), false);
    if (responder)
        respond(id, Sent{Sent::Kind::Download, d.method, d.url, d.headers, {}}, filePath, bounds);
    else
        detail::downloadWithQt(id, d, filePath, bounds);
    return id;
}

bool cancel(RequestId id) {
    auto it = entries.find(id);
    if (it == entries.end()) return false;
    // The entry is erased before abort runs, so abort finds the id inactive and may change the
    // table freely. A request whose final event is queued but not delivered still counts as
    // running and can be cancelled here.
    auto abort = std::move(it->second.abort);
    entries.erase(it);
    if (abort) abort();
    return true;
}

namespace {
int timeoutCap = 0;
}

void setTimeoutCapMs(int ms) {
    timeoutCap = std::max(0, ms);
}

void setLimits(const Limits& l) {
    // Fallbacks come from a fresh Limits, not the current ones: passing 0 resets a limit to its
    // default instead of keeping an earlier setting.
    const Limits defaults;
    currentLimits.requestDeadlineMs =
        l.requestDeadlineMs > 0 ? l.requestDeadlineMs : defaults.requestDeadlineMs;
    currentLimits.fileDeadlineMs =
        l.fileDeadlineMs > 0 ? l.fileDeadlineMs : defaults.fileDeadlineMs;
    currentLimits.replyBytes = l.replyBytes > 0 ? l.replyBytes : defaults.replyBytes;
    currentLimits.fileBytes = l.fileBytes > 0 ? l.fileBytes : defaults.fileBytes;
}

const Limits& limits() {
    return currentLimits;
}

int effectiveTimeoutMs(int requestedMs) {
    // With a cap of 10000, a request for 30000 gets 10000, one for 5000 keeps it, and 0 (no
    // timeout) becomes 10000.
    if (timeoutCap == 0) return requestedMs;
    return requestedMs > 0 ? std::min(requestedMs, timeoutCap) : timeoutCap;
}

// Takes the first entry afresh each round, because cancel erases it and its abort function may
// alter the table. No listener is told.
void cancelAll() {
    while (!entries.empty()) cancel(entries.begin()->first);
}

std::size_t inFlightCount() {
    // Clears requests of an earlier loop first, so they do not keep the headless runtime waiting.
    dropStale();
    return entries.size();
}

void setResponder(Responder r) {
    responder = std::move(r);
}

namespace detail {

std::string tooLargeReason(std::int64_t maxBytes) {
    // Whole megabytes, rounded down: 32 << 20 reads "32 MB", while 500000 shifts to 0 and is given
    // in bytes.
    const std::int64_t mb = maxBytes >> 20;
    return "The reply is larger than allowed (" +
           (mb > 0 ? std::to_string(mb) + " MB" : std::to_string(maxBytes) + " bytes") + ")";
}

// The entry is looked up when the event runs, not when it is posted, so a cancel in between
// silences events already queued.
void deliver(RequestId id, Event event, bool final) {
    loop().post([id, event = std::move(event), final] {
        auto it = entries.find(id);
        if (it == entries.end()) return;  // cancelled
        if (final) {
            // The entry goes before the listener is called: inside a final event the request no
            // longer counts as in flight, and cancelling it returns false.
            Listener listener = std::move(it->second.listener);
            entries.erase(it);
            if (listener) listener(event);
        } else {
            Listener listener = it->second.listener;  // may cancel itself while running
            if (listener) listener(event);
        }
    });
}

void fail(RequestId id, const std::string& url, const std::string& reason, Failure failure) {
    Event e = eventFor(id, url, Phase::Ended);
    e.isError = true;
    // An error must carry a kind, so None becomes Unknown, which does not claim that the server
    // was never reached.
    e.failure = failure == Failure::None ? Failure::Unknown : failure;
    e.response = reason;
    deliver(id, std::move(e), true);
}

bool isActive(RequestId id) {
    return entries.count(id) != 0;
}

void setAbort(RequestId id, std::function<void()> abort) {
    // If the request has already ended or been cancelled, the function is dropped without being
    // called.
    auto it = entries.find(id);
    if (it != entries.end()) it->second.abort = std::move(abort);
}

}  // namespace detail
}  // namespace engine::net
