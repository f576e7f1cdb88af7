#include "server/Faults.h"

#include <cstdlib>

namespace qserver {

namespace {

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
            ok = !value.empty() && end == value.c_str() + value.size() && ms >= 0 && ms <= 60000;
            plan.delayMs = static_cast<int>(ms);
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
    if (plan.drop + plan.garbage + plan.status500 > 1.0 + 1e-9) {
        error = "fault probabilities add up to more than 1";
        return std::nullopt;
    }
    return plan;
}

bool FaultInjector::affects(const std::string& path) const {
    if (!plan_.any()) return false;
    if (path.rfind("/api/", 0) != 0) return false;
    return plan_.only.empty() || path.find(plan_.only) != std::string::npos;
}

Fault FaultInjector::pick() {
    double r;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        r = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
    }
    if (r < plan_.drop) return Fault::Drop;
    if (r < plan_.drop + plan_.garbage) return Fault::Garbage;
    if (r < plan_.drop + plan_.garbage + plan_.status500) return Fault::Status500;
    return Fault::None;
}

}  // namespace qserver
