#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

// A cpp-httplib server on 127.0.0.1 at a free port, running on its own thread for one test
// (a hostile server of its own, or a second origin). Programs that include it link cpp-httplib.
class LoopbackServer {
  public:
    httplib::Server& server() { return server_; }

    // Call after adding the handlers.
    void start() {
        // One request per connection, so stopping never waits for an idle keep-alive client.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The socket already listens, so clients may connect before the thread accepts.
        thread_ = std::thread([this] {
            server_.listen_after_bind();
            finished_ = true;
        });
    }
    ~LoopbackServer() {
        stopping_ = true;
        // stop() does nothing until the thread has begun listening, which would then never end
        // (a test that sends nothing can be over that soon).
        while (thread_.joinable() && !server_.is_running() && !finished_)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // For handlers that wait: true once the test is over.
    bool stopping() const { return stopping_; }
    // Sleeps up to ms, returning early when the server stops.
    void sleepUnlessStopping(int ms) const {
        for (int waited = 0; waited < ms && !stopping_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> finished_{false};
};
