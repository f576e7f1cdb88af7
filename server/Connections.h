#pragma once

// The HTTP server with connection handling that slow or idle callers cannot starve. Each
// connection holds a worker thread while it is open (as in cpp-httplib itself), so:
// - a request's line and headers must arrive within `head` of its start, whatever pace the
//   bytes come at, and its body within `body`; each read and write waits at most `io`;
// - a kept-alive connection waits at most `idle` for its next request;
// - one worker is kept for new callers: while every other worker is taken, idle connections
//   are closed at once, a request whose head (or body) has not arrived within `pressed` of its
//   start is dropped, and so is a caller that has taken none of its reply for `pressed`, so the
//   workers turn over and a prompt caller is served.

#include <httplib.h>

#include <atomic>
#include <chrono>

namespace qserver {

struct ConnectionLimits {
    using ms = std::chrono::milliseconds;
    int workers = 256;
    ms idle{5000};
    ms head{5000};
    ms body{60000};
    ms io{5000};
    ms pressed{250};
};

class GuardedServer : public httplib::Server {
  public:
    explicit GuardedServer(ConnectionLimits limits);
    // httplib listens with a backlog of 5; many clients connecting at once need more.
    void widenBacklog(int backlog);
    // Whether every worker but the spare one is taken.
    bool pressed() const { return busy_.load() >= limits_.workers - 1; }
    const ConnectionLimits& limits() const { return limits_; }
    bool listening() const { return svr_sock_ != INVALID_SOCKET; }

  private:
    bool process_and_close_socket(socket_t sock) override;

    ConnectionLimits limits_;
    std::atomic<int> busy_{0};
};

}  // namespace qserver
