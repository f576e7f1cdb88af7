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
    std::string only;      // affect only paths containing this text (all API paths when empty)

    bool any() const { return drop > 0 || garbage > 0 || status500 > 0 || delayMs > 0; }
};

// Parses "drop=0.2,delay=300,garbage=0.1,status500=0.1,only=orders/".
std::optional<FaultPlan> parseFaults(const std::string& text, std::string& error);

enum class Fault { None, Drop, Garbage, Status500 };

class FaultInjector {
  public:
    explicit FaultInjector(FaultPlan plan, unsigned seed = 20261223) : plan_(plan), rng_(seed) {}
    bool affects(const std::string& path) const;
    int delayMs() const { return plan_.delayMs; }
    Fault pick();

  private:
    FaultPlan plan_;
    std::mutex mutex_;
    std::mt19937 rng_;
};

}  // namespace qserver
