#pragma once

// Slows down guessing: after a few failed sign-ins for one account, the next attempt must wait
// (1 s, then twice as long after each further failure, up to a minute). Attempts made too early
// are refused without checking the password, so a flood costs almost nothing. Accounts are
// named by their e-mail in lower case (unknown addresses are counted too). Thread-safe.

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>

namespace qserver {

class LoginThrottle {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr int kFreeFailures = 5;
    static constexpr std::chrono::seconds kLongestWait{60};
    // Accounts remembered at most; the oldest are forgotten first.
    static constexpr size_t kMaxAccounts = 10000;

    // Checks and counts in one step, so attempts that arrive together cannot all pass the
    // check before the first of them is counted: 0 when the attempt may go ahead, which then
    // counts as a failure until succeeded() clears the account; otherwise the seconds still to
    // wait, and nothing is counted.
    int admit(const std::string& email, Clock::time_point now = Clock::now());
    // Seconds the account must still wait before its next attempt; 0 when it may try now.
    int waitSeconds(const std::string& email, Clock::time_point now = Clock::now());
    void failed(const std::string& email, Clock::time_point now = Clock::now());
    void succeeded(const std::string& email);

  private:
    struct Record {
        int failures = 0;
        Clock::time_point last;
    };
    static std::string key(const std::string& email);
    // Both with mutex_ held.
    int waitLocked(const std::string& key, Clock::time_point now) const;
    void countLocked(const std::string& key, Clock::time_point now);
    void forgetOldest();

    std::mutex mutex_;
    std::map<std::string, Record> accounts_;
};

}  // namespace qserver
