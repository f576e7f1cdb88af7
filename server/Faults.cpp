/*
 * Turns a comma-separated fault list into a checked plan and decides, request by request, which
 * failure to inject. The injector holds the current plan, a random engine and a mutex. A decision
 * keeps the lock from start to end because it both counts down the plan and advances the engine,
 * while another thread may be replacing the plan. A plan can also be written back as text in the
 * syntax the parser reads.
 */
#include "server/Faults.h"

#include <cstdlib>

namespace qserver {

namespace {

// The number must use up the whole text, so "0.2x" is refused. NaN is refused too, as its
// comparisons with 0 and 1 are false. The output is written even on refusal, so callers must look
// at the result first.
bool parseProbability(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && out >= 0 && out <= 1;
}

}  // namespace

std::optional<FaultPlan> parseFaults(const std::string& text, std::string& error) {
    FaultPlan plan;
    size_t start = 0;
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Moving on before the item is examined lets the skip of an empty item, as in
        // "drop=1,,delay=5", go on to the next one.
        start = comma == std::string::npos ? text.size() : comma + 1;
        if (item.empty()) continue;
        size_t eq = item.find('=');
        if (eq == std::string::npos) {
            error = "fault \"" + item + "\" needs a value";
            return std::nullopt;
        }
        std::string key = item.substr(0, eq), value = item.substr(eq + 1);
        bool ok = true;
        if (key == "drop") {
            ok = parseProbability(value, plan.drop);
        } else if (key == "garbage") {
            ok = parseProbability(value, plan.garbage);
        } else if (key == "status500") {
            ok = parseProbability(value, plan.status500);
        } else if (key == "delay") {
            char* end = nullptr;
            long ms = std::strtol(value.c_str(), &end, 10);
            // An overflowing number comes back from strtol as the limit of long, which the range
            // test refuses. The narrowed value stored next is then discarded with the whole plan.
            ok = !value.empty() && end == value.c_str() + value.size() && ms >= 0 && ms <= 60000;
            plan.delayMs = static_cast<int>(ms);
        } else if (key == "times") {
            char* end = nullptr;
            long n = std::strtol(value.c_str(), &end, 10);
            ok = !value.empty() && end == value.c_str() + value.size() && n >= 0 && n <= 1000000;
            plan.times = static_cast<int>(n);
        } else if (key == "only") {
            plan.only = value;
        } else {
            error = "unknown fault \"" + key + "\"";
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for fault \"" + key + "\"";
            return std::nullopt;
        }
    }
    // The three chances share a single random draw in decide, so together they must fit into 1.
    // The tiny margin lets sums meant to be exactly 1 pass despite binary rounding.
    if (plan.drop + plan.garbage + plan.status500 > 1.0 + 1e-9) {
        error = "fault probabilities add up to more than 1";
        return std::nullopt;
    }
    return plan;
}

const char* faultName(Fault fault) {
    switch (fault) {
        case Fault::Drop:
            return "drop";
        case Fault::Garbage:
            return "garbage";
        case Fault::Status500:
            return "status500";
        case Fault::None:
            break;
    }
    return "none";
}

bool FaultInjector::affects(const FaultPlan& plan, const std::string& path) {
    if (!plan.any()) return false;
    // An "only" that names a path ("/support/chat") reaches pages too.
    if (!plan.only.empty() && plan.only.front() == '/') return path.rfind(plan.only, 0) == 0;
    // Here the "only" text may stand anywhere in the path: "orders/" matches "/api/orders/7".
    if (path.rfind("/api/", 0) != 0) return false;
    return plan.only.empty() || path.find(plan.only) != std::string::npos;
}

FaultDecision FaultInjector::decide(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    FaultDecision d;
    // Unaffected requests leave before the countdown and the draw, so they neither use up `times`
    // nor shift the random sequence. A count of 0 means the plan is spent; a negative one never
    // runs down.
    if (!affects(plan_, path) || plan_.times == 0) return d;
    if (plan_.times > 0) --plan_.times;
    d.delayMs = plan_.delayMs;
    // One draw picks from adjoining bands. With drop 0.2, garbage 0.1 and status500 0.1, a draw of
    // 0.25 gives Garbage, 0.35 gives Status500 and 0.5 gives no fault, though the request is still
    // delayed and counted.
    const double r = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
    if (r < plan_.drop) {
        d.fault = Fault::Drop;
    } else if (r < plan_.drop + plan_.garbage) {
        d.fault = Fault::Garbage;
    } else if (r < plan_.drop + plan_.garbage + plan_.status500) {
        d.fault = Fault::Status500;
    }
    return d;
}

void FaultInjector::setPlan(const FaultPlan& plan) {
    std::lock_guard<std::mutex> lock(mutex_);
    plan_ = plan;
}

FaultPlan FaultInjector::plan() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return plan_;
}

std::string describeFaults(const FaultPlan& p) {
    auto number = [](double v) {
        // to_string writes six decimals, so 0.2 arrives as "0.200000" and is cut to "0.2"; 0 is
        // first cut to "0." and then loses the point.
        std::string s = std::to_string(v);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    };
    std::string out = "drop=" + number(p.drop) + ",garbage=" + number(p.garbage) +
                      ",status500=" + number(p.status500) + ",delay=" + std::to_string(p.delayMs);
    if (!p.only.empty()) out += ",only=" + p.only;
    if (p.times >= 0) out += ",times=" + std::to_string(p.times);
    return out;
}

}  // namespace qserver
