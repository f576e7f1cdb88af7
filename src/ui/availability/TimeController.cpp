#include "ui/availability/TimeController.h"

#include <algorithm>
#include <ctime>

#include "Services/OrdersApi.h"
#include "models/Model.h"

using nlohmann::json;

TimeTableUpdate splitChanges(const std::vector<TimeChange>& log) {
    TimeTableUpdate out;
    for (const TimeChange& c : log) (c.add ? out.add_times : out.delete_times).push_back(c.moment);
    return out;
}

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
    for (auto it = log_.rbegin(); it != log_.rend(); ++it)
        if (it->moment == moment) return it->add;
    return serverTimes_.count(moment) > 0;
}

void TimeController::addTime(std::int64_t moment) {
    log_.push_back({moment, true});
}

void TimeController::removeTime(std::int64_t moment) {
    log_.push_back({moment, false});
}

void TimeController::setTimes(const json& moments) {
    serverTimes_.clear();
    if (!moments.is_array()) return;
    for (const json& m : moments) {
        if (auto whole = wholeNumber(m)) {
            serverTimes_.insert(*whole);
        } else if (m.is_string()) {
            const json parsed = json::parse(m.get<std::string>(), nullptr, false);
            if (auto n = wholeNumber(parsed)) serverTimes_.insert(*n);
        }
    }
}

void TimeController::loadTimes(const json& userId, std::function<void()> loaded) {
    const LatestOnly::Tag tag = loads_.begin();
    OrdersApi::init().getProviderTimes(
        userId,
        life_.whileAlive([this, tag, loaded = std::move(loaded)](const json& reply, RequestId) {
            if (!loads_.isLatest(tag)) return;
            if (!reply.is_object() || reply.value("status", json()) != "ok") return;
            const json* result = member(reply, "result");
            const json* simple = result ? member(*result, "simple_times") : nullptr;
            if (!simple || !simple->is_array()) return;
            setTimes(*simple);
            if (loaded) loaded();
        }));
}

bool TimeController::updateTimeTable(const json& userId, Success success, Failure failure) {
    if (saving_) return false;
    saving_ = true;
    const std::size_t sent = log_.size();
    const TimeTableUpdate update = splitChanges(log_);
    OrdersApi::init().updateProviderTimes(
        userId, json(update.add_times), json(update.delete_times),
        life_.whileAlive([this, sent, success = std::move(success), failure = std::move(failure)](
                             const json& reply, RequestId) {
            saving_ = false;
            if (!reply.is_object() || reply.value("status", json()) != "ok") {
                if (failure) failure(envelopeFailureText(reply));
                return;
            }
            log_.erase(log_.begin(),
                       log_.begin() + static_cast<std::ptrdiff_t>(std::min(sent, log_.size())));
            // A load sent before the save may describe the times before it.
            loads_.drop();
            if (success) success();
        }));
    return true;
}
