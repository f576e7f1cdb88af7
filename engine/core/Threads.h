#pragma once

// A helper thread, or none (not joinable) when the system gives no more threads: the caller
// then does the helper's share itself instead of ending the app on std::system_error.
//   std::thread t = threadOrNone([&] { work(); });
//   if (!t.joinable()) work();
#include <system_error>
#include <thread>
#include <utility>

namespace engine {

template <class F>
std::thread threadOrNone(F&& f) {
    try {
        return std::thread(std::forward<F>(f));
    } catch (const std::system_error&) {
        return {};
    }
}

}  // namespace engine
