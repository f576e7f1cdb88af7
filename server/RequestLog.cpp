/*
 * Appends log lines to a file and masks sensitive request fields; write does nothing until open
 * has succeeded.
 */
#include "server/RequestLog.h"

#include "server/AsciiCase.h"

namespace qserver {

bool RequestLog::open(const std::string& path) {
    out_.open(path, std::ios::app);
    enabled_ = out_.good();
    return enabled_;
}

void RequestLog::write(const nlohmann::json& line) {
    if (!enabled_) return;
    // Invalid UTF-8 becomes replacement characters, where the default handler would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The lock keeps lines from concurrent requests whole.
    std::lock_guard<std::mutex> lock(mutex_);
    out_ << text << '\n';
    out_.flush();
}

nlohmann::json maskedFields(const std::map<std::string, std::string>& fields) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : fields) {
        const std::string lower = lowerAscii(key);
        // Matching part of the name catches newPassword and auth_token alike.
        bool secret =
            lower.find("password") != std::string::npos || lower.find("token") != std::string::npos;
        out[key] = secret ? "********" : value;
    }
    return out;
}

}  // namespace qserver
