/*
 * Keeps a failure count and the time of the last failure per account, and derives the wait from
 * those two on each call. The public methods take mutex_ and hand over to waitLocked and
 * countLocked, which do not lock themselves. A count does not fade with time: it goes when
 * succeeded erases it or forgetOldest drops it.
 */
#include "server/LoginThrottle.h"

#include <algorithm>
#include <vector>

#include "server/AsciiCase.h"

namespace qserver {

namespace {

// The fifth failure gives over = 0 and a wait of 1 s, the tenth 32 s; from the eleventh it is
// kLongestWait, decided before the shift so that a large count cannot overflow it.
std::chrono::seconds waitAfter(int failures) {
    const int over = failures - LoginThrottle::kFreeFailures;
    if (over < 0) return std::chrono::seconds(0);
    if (over >= 6) return LoginThrottle::kLongestWait;
    return std::min(std::chrono::seconds(1 << over), LoginThrottle::kLongestWait);
}

}  // namespace

std::string LoginThrottle::key(const std::string& email) {
    return lowerAscii(email);
}

int LoginThrottle::waitLocked(const std::string& k, Clock::time_point now) const {
    auto it = accounts_.find(k);
    if (it == accounts_.end()) return 0;
    const auto until = it->second.last + waitAfter(it->second.failures);
    if (now >= until) return 0;
    // Rounded up: "try again in 0 seconds" would be refused once more.
    return static_cast<int>(std::chrono::ceil<std::chrono::seconds>(until - now).count());
}

void LoginThrottle::countLocked(const std::string& k, Clock::time_point now) {
    // Runs before r is taken, since it may erase the record r would refer to.
    if (accounts_.size() >= kMaxAccounts) forgetOldest();
    Record& r = accounts_[k];
    ++r.failures;
    r.last = now;
}

int LoginThrottle::admit(const std::string& email, Clock::time_point now) {
    const std::string k = key(email);
    std::lock_guard<std::mutex> lock(mutex_);
    if (int wait = waitLocked(k, now); wait > 0) return wait;
    // The attempt is counted here already; calling failed for it too would count it twice.
    countLocked(k, now);
    return 0;
}

int LoginThrottle::waitSeconds(const std::string& email, Clock::time_point now) {
    const std::string k = key(email);
    std::lock_guard<std::mutex> lock(mutex_);
    return waitLocked(k, now);
}

void LoginThrottle::failed(const std::string& email, Clock::time_point now) {
    const std::string k = key(email);
    std::lock_guard<std::mutex> lock(mutex_);
    countLocked(k, now);
}

void LoginThrottle::succeeded(const std::string& email) {
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_.erase(key(email));
}

void LoginThrottle::forgetOldest() {
    // A tenth at a time, so a flood of made-up addresses does not make every failure sort.
    std::vector<std::pair<Clock::time_point, std::string>> byAge;
    byAge.reserve(accounts_.size());
    for (const auto& [k, r] : accounts_) byAge.emplace_back(r.last, k);
    const size_t drop = std::max<size_t>(1, byAge.size() / 10);
    // Brings the oldest drop entries to the front without sorting them; with 10,000 accounts drop
    // is 1,000.
    std::nth_element(byAge.begin(), byAge.begin() + static_cast<std::ptrdiff_t>(drop - 1),
                     byAge.end());
    for (size_t i = 0; i < drop; ++i) accounts_.erase(byAge[i].second);
}

}  // namespace qserver
