#pragma once

// The availability screen's change keeper: the moments the server holds for the provider and
// the log of the provider's toggles since the last save. A slot is identified by its moment,
// the Unix seconds of its start hour in local time.
//
// A slot is on when the last log entry for its moment is "add", off when it is "rm", and
// otherwise on exactly when the server holds that moment. Entries are only appended; a save
// sends them all, split into the moments to add and those to delete, each in log order:
//   log  add 9am, rm 9am, add 9am, rm 10am
//   sent add_times [9am, 9am], delete_times [9am, 10am]

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/AnswerGuard.h"
#include "core/LatestOnly.h"

struct TimeChange {
    std::int64_t moment = 0;
    bool add = false;
};

// What one save sends.
struct TimeTableUpdate {
    std::vector<std::int64_t> add_times, delete_times;
};
TimeTableUpdate splitChanges(const std::vector<TimeChange>& log);

// A save that failed for lack of network waits in the provider's outbox; until it is sent its
// toggles count over the server's times (and under toggles made since), so the grid shows what
// the provider asked for. The last good answer of the times is kept per provider and shown at
// once while a fresh load runs.
class TimeController {
  public:
    using Success = std::function<void()>;
    using Failure = std::function<void(const std::string& message)>;
    // The save is kept in the outbox (its id; now: rather than queued behind an earlier save).
    using Kept = std::function<void(std::uint64_t change, bool now)>;

    TimeController() = default;
    TimeController(const TimeController&) = delete;
    TimeController& operator=(const TimeController&) = delete;

    // Unix seconds of year-month-day hour:00:00 in the local time zone, the hour read from the
    // calendar: on a day of 23 or 25 hours 8 AM is still 8 AM, not midnight plus eight hours.
    // Out-of-range days roll over as the calendar does (February 30 is March 1 or 2).
    static std::int64_t encodeTime(int year, int month, int day, int hour);

    bool timeExist(std::int64_t moment) const;
    void addTime(std::int64_t moment);
    void removeTime(std::int64_t moment);
    // Any entry counts, even entries that cancel each other out.
    bool isChanged() const { return !log_.empty(); }
    void clearChanges() { log_.clear(); }
    const std::vector<TimeChange>& changes() const { return log_; }
    // Replaces the server times; numbers and numeric texts count, anything else is skipped.
    void setTimes(const nlohmann::json& moments);

    // Asks the server for the user's times. Only the latest load is applied: an answer to a
    // load sent before a later load or before a save that succeeded changes nothing. A failed
    // or malformed answer leaves the times as they were. loaded runs after an applied answer.
    void loadTimes(const nlohmann::json& userId, std::function<void()> loaded);
    // The times the phone last knew, shown before the load answers (false: none kept).
    bool showKeptTimes(const nlohmann::json& userId);
    // When the kept times were the server's (Unix seconds), while they are what shows.
    std::optional<double> keptTimesAt() const { return keptAt_; }

    // Sends every entry in one request. On "ok" the entries sent leave the log (toggles made
    // while the answer was out stay) and success runs; otherwise the log is kept and failure
    // gets the server's message. While a save is out a second one sends nothing and returns
    // false.
    bool updateTimeTable(const nlohmann::json& userId, Success success, Failure failure,
                         Kept kept = nullptr);
    bool isSaving() const { return saving_; }

  private:
    // A moment's state by the saves waiting in the outbox, latest first; nothing when none
    // toggled it.
    std::optional<bool> waitingState(std::int64_t moment) const;

    std::set<std::int64_t> serverTimes_;
    std::optional<double> keptAt_;
    std::vector<TimeChange> log_;
    LatestOnly loads_;
    bool saving_ = false;
    AnswerGuard life_;
};
