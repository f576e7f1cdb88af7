#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>
#include <string>

namespace qserver {

// One JSON line per request. Secrets never reach it: the caller passes headers and fields
// through maskedHeaders / maskedFields first.
class RequestLog {
  public:
    bool open(const std::string& path);
    bool enabled() const { return enabled_; }
    void write(const nlohmann::json& line);

  private:
    bool enabled_ = false;
    std::ofstream out_;
    std::mutex mutex_;
};

// "password" fields become "********"; tokens in fields are hidden the same way.
nlohmann::json maskedFields(const std::map<std::string, std::string>& fields);

}  // namespace qserver
