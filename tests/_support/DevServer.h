#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace quillora::test {

// Runs the real quillora-server binary on a free loopback port for one test (or suite).
// The process is stopped when the object goes away, and also when the thread that created it
// ends, so create it on a thread that outlives its use (the test's own thread).
class DevServer {
  public:
    // Extra arguments go after "--port 0" (for example {"--fault", "drop=1"}).
    explicit DevServer(std::vector<std::string> extraArgs = {});
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // "http://127.0.0.1:PORT/"
    const std::string& baseUrl() const { return baseUrl_; }
    int port() const { return port_; }
    // What the server printed before it started listening.
    const std::string& banner() const { return banner_; }
    // Stops the server (also done by the destructor); returns its exit status.
    int stop();

    // Where the binary is; set by the build.
    static std::string binaryPath();

  private:
    pid_t pid_ = -1;
    int outFd_ = -1;
    int port_ = 0;
    std::string baseUrl_;
    std::string banner_;
};

}  // namespace quillora::test
