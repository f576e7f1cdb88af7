#pragma once

#include <mutex>
#include <optional>
#include <random>
#include <string>

namespace qserver {

// Failures injected into API replies for the app's failure tests.
struct FaultPlan {
    double drop = 0;       // close the connection without a usable reply
    double garbage = 0;    // a reply that is not JSON
    double status500 = 0;  // HTTP 500 with a plain-text body
    int delayMs = 0;       // every affected reply waits this long
    // Affect only API paths containing this text (all API paths when empty); a text starting
    // with "/" affects the paths it begins, pages included.
    std::string only;
    // Only the first `times` affected requests are touched (every one while negative), so a
    // test can fail one try and see the next go through whatever order requests arrive in.
    int times = -1;

    bool any() const { return drop > 0 || garbage > 0 || status500 > 0 || delayMs > 0; }
};

// Parses "drop=0.2,delay=300,garbage=0.1,status500=0.1,only=orders/,times=3".
std::optional<FaultPlan> parseFaults(const std::string& text, std::string& error);

enum class Fault { None, Drop, Garbage, Status500 };
const char* faultName(Fault fault);  // "none", "drop", "garbage", "status500"

// What happens to one request.
struct FaultDecision {
    int delayMs = 0;
    Fault fault = Fault::None;
};

// The plan in force; it may be replaced while requests run (the control call of --control).
class FaultInjector {
  public:
    explicit FaultInjector(FaultPlan plan, unsigned seed = 20261223) : plan_(plan), rng_(seed) {}
    // Nothing happens to paths outside api/ or outside the plan's "only" text.
    FaultDecision decide(const std::string& path);
    void setPlan(const FaultPlan& plan);
    FaultPlan plan() const;

  private:
    static bool affects(const FaultPlan& plan, const std::string& path);

    mutable std::mutex mutex_;
    FaultPlan plan_;
    std::mt19937 rng_;
};

// The plan as a record, for the control call's answer.
std::string describeFaults(const FaultPlan& plan);

}  // namespace qserver
