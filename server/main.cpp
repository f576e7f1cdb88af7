// quillora-server: the development backend the app, its tests and ./run talk to.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <thread>

#include "server/Backend.h"
#include "server/Options.h"

namespace {

qserver::Backend* running = nullptr;
std::atomic<bool> stopping{false};
// Held by whoever is about to end the process or the backend: the quick exit after a stop
// removes the temporary database only while the backend still exists.
std::mutex ending;
bool backendAlive = true;

void onSignal(int) {
    stopping = true;
    if (running) running->stop();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    std::optional<qserver::Options> options = qserver::parseOptions(argc, argv, error);
    if (!options) {
        if (!error.empty()) std::cerr << "quillora-server: " << error << "\n";
        std::cerr << qserver::usageText();
        return error.empty() ? 0 : 2;
    }
    std::signal(SIGPIPE, SIG_IGN);
    qserver::Backend backend(*options);
    if (!backend.start(error)) {
        std::cerr << "quillora-server: " << error << std::endl;
        return 1;
    }
    running = &backend;
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    if (options->seed == "demo") {
        std::cout << "demo accounts: guru@demo.quillora, admin@demo.quillora, "
                     "trainee@demo.quillora, tech@demo.quillora, customer@demo.quillora\n"
                  << "demo password: " << options->demoPassword
                  << (options->demoPassword == "demo1234" ? " (default; set with --demo-password)"
                                                          : "")
                  << "\n";
    }
    std::cout << "database: "
              << (options->db == ":memory:" ? "in memory (a temporary file removed at exit)"
                                            : options->db)
              << "\n";
    std::cout << "listening on " << backend.baseUrl() << std::endl;
    // Idle keep-alive connections would hold the shutdown for seconds; every call commits
    // before it answers, so a short grace period loses nothing.
    std::thread([&backend] {
        while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::seconds(1));
        std::lock_guard<std::mutex> lock(ending);
        if (backendAlive) backend.discardTemporaryData();
        std::_Exit(0);
    }).detach();
    bool ok = backend.run();
    running = nullptr;
    std::lock_guard<std::mutex> lock(ending);
    backendAlive = false;
    backend.discardTemporaryData();
    return ok ? 0 : 1;
}
