/*
 * Runs one change of a time as a chain of callbacks: chosen() asks the client question if needed,
 * and send() updates and then reloads. The stages share busy_ and attempt_: the question and the
 * sending each raise attempt_, and an answer counts only while its number is current and busy_ is
 * set. Every outcome of send() runs finish() before the owner's step, which therefore already sees
 * busy() as false.
 */
#include "ui/order/info/TimeChange.h"

#include <algorithm>

#include "models/Model.h"

namespace ui::info {

namespace {

bool carries(const nlohmann::json& result, const std::string& field) {
    // A missing field or an explicit false counts as refused; a time of 0 passes.
    const nlohmann::json* v = member(result, field);
    return v && !(v->is_boolean() && !v->get<bool>());
}

}  // namespace

// Ties an answer to the attempt number at wrapping time. Once finish() has cleared busy_, a second
// answer of the same attempt is dropped too.
template <class Fn>
auto TimeChange::current(Fn fn) {
    return [this, attempt = attempt_, fn = std::move(fn)](auto&&... args) {
        if (attempt != attempt_ || !busy_) return;
        fn(std::forward<decltype(args)>(args)...);
    };
}

bool TimeChange::chosen(const std::string& field, double time) {
    if (busy_) return false;
    if (steps_.confirmed && steps_.confirmed()) {
        send(field, time);
        return true;
    }
    busy_ = true;  // until the question is answered
    const unsigned attempt = ++attempt_;
    // If the question is attempt 1, send() makes it 2, so answering "Yes" twice sends once.
    steps_.askClient([this, attempt, field, time](bool yes) {
        if (attempt != attempt_ || !busy_) return;
        busy_ = false;
        if (!yes) {
            if (steps_.warn) steps_.warn();
            return;
        }
        if (steps_.setConfirmed) steps_.setConfirmed();
        send(field, time);
    });
    return true;
}

void TimeChange::send(const std::string& field, double time) {
    busy_ = sending_ = true;
    ++attempt_;
    if (steps_.busy) steps_.busy(true);
    auto fail = [this](const std::string& message, std::optional<nlohmann::json> record) {
        finish();
        steps_.failed(message, record);
    };
    steps_.update({{field, time}}, current([this, field, fail](const nlohmann::json& result) {
                      if (!carries(result, field)) return fail(kTimeRefusedMessage, std::nullopt);
                      std::optional<nlohmann::json> answered;
                      if (result.is_object() && result.contains("order_id")) answered = result;
                      // busy_ stays set from the update to the end of the reload, so no other
                      // change can start between them.
                      steps_.reload(current([this](const nlohmann::json& record) {
                                        finish();
                                        steps_.changed(record);
                                    }),
                                    current([fail, answered](const std::string& message) {
                                        fail(message, answered);
                                    }));
                  }),
                  current([fail](const std::string& message) { fail(message, std::nullopt); }),
                  current([this](std::uint64_t change, bool now) {
                      finish();
                      if (steps_.kept) steps_.kept(change, now);
                  }));
}

void TimeChange::finish() {
    busy_ = false;
    // While only the question is open the indicator has not been turned on, so it is not turned
    // off either.
    if (sending_ && steps_.busy) steps_.busy(false);
    sending_ = false;
}

void TimeChange::forget() {
    finish();
    ++attempt_;
}

nlohmann::json timePickerData(const std::string& title, double current, double now) {
    // With a start at 1000000, a now of 1500000 gives an stime of 1259200, and a now of 1100000
    // gives 1100000.
    return {{"title", title},
            {"stime", std::min(now, current + 259200)},
            {"time", current},
            {"limit", {{"days", {{"from", -10}, {"to", 10}}}}}};
}

}  // namespace ui::info
