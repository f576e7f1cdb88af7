/*
 * Runs the server as a child process whose standard output goes into a pipe. Port 0 leaves the
 * choice of port to the system, so the constructor reads the output until the listening line names
 * it. Stopping sends a polite signal first and a forced one after five seconds.
 */
#include "DevServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace quillora::test {

std::string DevServer::binaryPath() {
#ifdef QUILLORA_SERVER_BINARY
    return QUILLORA_SERVER_BINARY;
#else
    return "quillora-server";
#endif
}

DevServer::DevServer(std::vector<std::string> extraArgs) {
    int pipeFds[2];
    // Close-on-exec keeps the pipe out of other programs the test starts; the dup2 copy in the
    // child lacks the flag and survives execv.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("DevServer: pipe failed");
    std::vector<std::string> args = {binaryPath(), "--port", "0"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    // These pointers lead into args, which must not change until execv has run.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("DevServer: fork failed");
    if (pid_ == 0) {
        // The server goes when the test process goes, even when that one is killed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execv(argv[0], argv.data());
        // Leaves without running the exit handlers or flushing the buffers copied from the test
        // process.
        _exit(127);
    }
    // With this write end open, read would never report the end of output if the server died.
    close(pipeFds[1]);
    outFd_ = pipeFds[0];

    // Read until the listening line, for at most 20 seconds.
    const std::string marker = "listening on http://127.0.0.1:";
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string text;
    while (std::chrono::steady_clock::now() < deadline) {
        size_t at = text.find(marker);
        // Waits for the line's end, since a read may stop inside the port number, giving 81 for
        // 8123.
        if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
            port_ = std::stoi(text.substr(at + marker.size()));
            baseUrl_ = "http://127.0.0.1:" + std::to_string(port_) + "/";
            banner_ = text;
            return;
        }
        pollfd p{outFd_, POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char buffer[4096];
        ssize_t n = read(outFd_, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    // The destructor does not run when a constructor throws, so the child and pipe are released
    // here.
    stop();
    throw std::runtime_error("DevServer: " + binaryPath() + " did not start; it printed: " + text);
}

DevServer::~DevServer() {
    stop();
}

int DevServer::stop() {
    int status = 0;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            usleep(2000);
        }
        // A second stop then skips the signal, which could hit a reused process id, and returns 0.
        pid_ = -1;
    }
    if (outFd_ >= 0) {
        close(outFd_);
        outFd_ = -1;
    }
    return status;
}

}  // namespace quillora::test
