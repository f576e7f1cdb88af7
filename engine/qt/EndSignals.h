#pragma once

#include <functional>

namespace engine {

// The desktop's way of ending an app (SIGTERM at logout or from `kill`, SIGINT from Ctrl-C,
// SIGHUP when the terminal goes) arrives as a call on the event thread, so the app can save
// and leave as it does when its window is closed. Without this the process just ends and
// whatever it had not saved is lost. Needs a running Qt event loop; one handler per process.
void onEndSignal(std::function<void(int signal)> handler);

}  // namespace engine
