#pragma once

// Moving an order's pickup or delivery window, after the provider has confirmed that the client
// knows. The steps that touch the screen or the server are given by the info tab; the order of
// the steps, the question's memory and the handling of late answers live here.
//
// 1. The picker's answer arrives. Unless the client question was answered "Yes" since the
//    order screen was last shown, it is asked; "No" warns and drops the change.
// 2. The field alone is sent (update). A result without that field is refused with
//    "Can't set time. Check values".
// 3. The whole order is loaded again (reload) and handed to changed.
// A failure at 2 or 3 goes to failed with the message. After a refusal the order is as the
// server has it: the caller's model was not touched. When the update went through but the
// reload failed, failed also gets the order record the update answered with (when it is one),
// so both ends of the window match the server.
//
// While a change is under way a second one is refused (the pencils are busy). forget() makes
// answers still to come change nothing (the tab was shown again or left).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace ui::info {

inline const std::string kTimeRefusedMessage = "Can't set time. Check values";

class TimeChange {
  public:
    using json = nlohmann::json;
    using Failure = std::function<void(const std::string& message)>;
    struct Steps {
        std::function<bool()> confirmed;  // the client question was answered "Yes"
        std::function<void()> setConfirmed;
        std::function<void(std::function<void(bool yes)>)> askClient;
        std::function<void()> warn;  // after "No"
        std::function<void(bool on)> busy;
        // kept: the change failed for lack of network and waits in the outbox (its id, and
        // whether it was kept now rather than queued behind earlier changes).
        std::function<void(const json& fields, std::function<void(const json& result)>, Failure,
                           std::function<void(std::uint64_t change, bool now)> kept)>
            update;
        std::function<void(std::function<void(const json& record)>, Failure)> reload;
        std::function<void(const json& record)> changed;
        std::function<void(const std::string& message, const std::optional<json>& record)> failed;
        std::function<void(std::uint64_t change, bool now)> kept;
    };

    explicit TimeChange(Steps steps) : steps_(std::move(steps)) {}

    bool busy() const { return busy_; }
    // field: "pickup_time" or "dropoff_time"; time in Unix seconds. False when refused because
    // another change is under way.
    bool chosen(const std::string& field, double time);
    void forget();

  private:
    void send(const std::string& field, double time);
    void finish();
    // The current attempt's answers only.
    template <class Fn>
    auto current(Fn fn);

    Steps steps_;
    bool busy_ = false;     // from the picker's answer to the last answer
    bool sending_ = false;  // the indicator is on
    unsigned attempt_ = 0;
};

// The date-and-hour picker's input for a window starting at `current`: day 0 is the earlier of
// now and three days after the start, the start is preselected, 10 days either way.
nlohmann::json timePickerData(const std::string& title, double current, double now);

}  // namespace ui::info
