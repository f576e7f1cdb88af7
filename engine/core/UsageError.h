#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A programming error: misuse of an API by the calling code. Carries the fixed message of the
// check that failed; it is never shown to a user.
class UsageError : public std::logic_error {
  public:
    explicit UsageError(const std::string& message) : std::logic_error(message) {}
};

}  // namespace engine
