#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The app's log: plain lines to standard error. Tests can capture the lines written.
namespace log {

void line(std::string_view text);
// Keeps every line in memory until stopCapture (for tests and the driver).
void startCapture();
void stopCapture();
const std::vector<std::string>& captured();
bool capturedContains(std::string_view text);
// Silences standard error output (lines are still captured).
void setQuiet(bool quiet);

}  // namespace log
}  // namespace engine
