// Latency under load, whole process on loopback:
// - 50 clients listing the demo provider's orders at once (budget: p99 at most 50 ms);
// - order views while another client lists 10,000 orders back to back (budget: p99 at most
//   20 ms);
// - a prompt call while 260 connections download a 10 MB photo without reading it (budget:
//   answered within 1 s), with the server's resident memory.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <latch>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "DevServer.h"
#include "bench/server/BenchClient.h"
#include "server/Png.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench::appHeaders;
using bench::keptAlive;
using bench::loginToken;

// The double keeps fractions of a millisecond, so a call faster than 1 ms does not count as 0.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Times of single calls, gathered from many threads.
class Latencies {
  public:
    // Called from many threads at once; the lock is needed because push_back may move the whole
    // vector.
    void add(double ms) {
        std::lock_guard<std::mutex> lock(mutex_);
        ms_.push_back(ms);
    }
    // q from 0 to 1; the nearest rank.
    double quantile(double q) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Without this return, size() - 1 would wrap round to a huge number. A budget check on no
        // samples therefore sees 0.
        if (ms_.empty()) return 0;
        // Sorts the samples in place, so the order of arrival is lost after the first call; later
        // calls to add() only append, and the next quantile sorts again.
        std::sort(ms_.begin(), ms_.end());
        // Adding 0.5 before the cut to an integer rounds to the nearest index. With 200 samples, q
        // = 0.99 gives 0.99 * 199 + 0.5 = 197.51, so index 197, and at most two samples can be
        // slower than the p99. With 3,000 samples it is index 2969, with 30 after it.
        const size_t rank = static_cast<size_t>(q * static_cast<double>(ms_.size() - 1) + 0.5);
        return ms_[std::min(rank, ms_.size() - 1)];
    }
    size_t size() {
        std::lock_guard<std::mutex> lock(mutex_);
        return ms_.size();
    }

  private:
    std::mutex mutex_;
    std::vector<double> ms_;
};

// Counters, and the same on stderr: a run over its budget shows only its error.
void report(benchmark::State& state, const std::string& name, double value) {
    state.counters[name] = value;
    std::cerr << "  " << name << " = " << value << "\n";
}

// Takes the times by plain reference because quantile() sorts them; a q of 1.0 picks the last
// sorted sample, which is the maximum.
void report(benchmark::State& state, Latencies& times, const std::string& prefix) {
    report(state, prefix + "_p50_ms", times.quantile(0.5));
    report(state, prefix + "_p99_ms", times.quantile(0.99));
    report(state, prefix + "_max_ms", times.quantile(1.0));
}

// A call that got no answer has an empty result, so that is tested before the status is read.
// rfind starts at the tail, so the match in a good reply is found without searching megabytes of
// orders.
bool answeredOk(const httplib::Result& res) {
    // The envelope's keys come in order: "status" is the last.
    return res && res->status == 200 && res->body.rfind("\"status\":\"ok\"}") != std::string::npos;
}

// Each iteration makes 50 * 20 = 1,000 calls, so the three iterations registered below give 3,000
// samples to one set of quantiles. Server start, login and client set-up stay outside the timed
// loop.
void BM_FiftyConcurrentOrderLists(benchmark::State& state) {
    constexpr int kClients = 50;
    constexpr int kListsPerClient = 20;
    // Declared first so that it is destroyed last, after the clients that talk to it.
    quillora::test::DevServer server;
    const std::string token = loginToken(server.port());
    if (token.empty()) {
        state.SkipWithError("login failed");
        return;
    }
    const httplib::Headers headers = appHeaders(token);
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (int i = 0; i < kClients; ++i) clients.push_back(keptAlive(server.port()));
    Latencies times;
    std::atomic<int> failures{0};
    for (auto _ : state) {
        // Holds every thread until all 50 exist; otherwise the first ones would list against a
        // nearly idle server and pull the quantiles down. A latch opens only once, hence a new one
        // per iteration.
        std::latch go(1);
        std::vector<std::thread> threads;
        for (int i = 0; i < kClients; ++i) {
            // i is captured by value because the loop goes on changing it. Each thread uses only
            // its own client, and the join below ends that use before the next iteration begins.
            threads.emplace_back([&, i] {
                go.wait();
                for (int k = 0; k < kListsPerClient; ++k) {
                    const Clock::time_point t0 = Clock::now();
                    auto res =
                        clients[i]->Post("/api/v1/orders/byprovider", headers, "provider_id=2",
                                         "application/x-www-form-urlencoded");
                    times.add(msSince(t0));
                    // Checked after the time is taken, so the search through the body is not part
                    // of the latency. A failed call still leaves its time among the samples.
                    if (!answeredOk(res)) ++failures;
                }
            });
        }
        go.count_down();
        for (std::thread& t : threads) t.join();
    }
    report(state, times, "list");
    report(state, "failures", static_cast<double>(failures.load()));
    // Failures are judged before the budget, since a quick error would otherwise pass for a good
    // latency.
    if (failures.load() > 0) {
        state.SkipWithError("some lists failed");
    } else if (times.quantile(0.99) > 50) {
        state.SkipWithError("list p99 above the budget of 50 ms");
    }
}

void BM_OrderViewsDuringTenThousandOrderLists(benchmark::State& state) {
    constexpr int kViews = 200;
    // The extra orders make each list reply large, which is the load the views have to compete
    // with.
    quillora::test::DevServer server({"--extra-orders", "10000"});
    const std::string token = loginToken(server.port());
    if (token.empty()) {
        state.SkipWithError("login failed");
        return;
    }
    const httplib::Headers headers = appHeaders(token);
    Latencies views, lists;
    std::atomic<int> failures{0};
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        std::thread lister([&] {
            // The lister has a client of its own, so a view never waits behind a list on the same
            // connection.
            auto client = keptAlive(server.port());
            while (!stop) {
                const Clock::time_point t0 = Clock::now();
                auto res = client->Post("/api/v1/orders/byprovider", headers, "provider_id=2",
                                        "application/x-www-form-urlencoded");
                // A reply under 1,000,000 bytes cannot hold the 10,000 extra orders, so it counts
                // as a failure even with an ok status: the views would have been measured without
                // the intended load.
                if (!answeredOk(res) || res->body.size() < 1000000) ++failures;
                lists.add(msSince(t0));
            }
        });
        // The first list is under way before the views begin.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        auto viewer = keptAlive(server.port());
        for (int i = 0; i < kViews; ++i) {
            const Clock::time_point t0 = Clock::now();
            auto res = viewer->Post("/api/v1/orders/view", headers, "order_id=8",
                                    "application/x-www-form-urlencoded");
            views.add(msSince(t0));
            if (!answeredOk(res)) ++failures;
            // The pauses spread the 200 views over at least 200 * 5 ms = 1 s, so they meet the
            // lists at different stages.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The flag must be set before the join, or the lister would never end. It is looked at
        // only between lists, so the join can wait for one whole list.
        stop = true;
        lister.join();
    }
    report(state, views, "view");
    report(state, "lists", static_cast<double>(lists.size()));
    report(state, "list_p50_ms", lists.quantile(0.5));
    report(state, "failures", static_cast<double>(failures.load()));
    if (failures.load() > 0) {
        state.SkipWithError("some calls failed");
    } else if (views.quantile(0.99) > 20) {
        state.SkipWithError("view p99 above the budget of 20 ms");
    }
}

// The server is the process this thread started.
pid_t serverPid() {
    // The kernel keeps a list of children per thread, so this must run on the thread that made the
    // DevServer. The last number listed wins; with no child, or no such file, the result is 0,
    // which the caller checks.
    std::ifstream in("/proc/self/task/" + std::to_string(gettid()) + "/children");
    pid_t pid = 0, last = 0;
    while (in >> pid) last = pid;
    return last;
}

// A field of /proc/PID/status in MB ("VmRSS", "VmHWM", "RssAnon").
double statusMb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line)) {
        // Matches only at the start of the line, and the colon rules out longer names that begin
        // alike. For "VmRSS:   20480 kB" the number read is 20480, which gives 20 MB.
        if (line.rfind(field + ":", 0) == 0) {
            std::istringstream values(line.substr(field.size() + 1));
            double kb = 0;
            values >> kb;
            return kb / 1024.0;
        }
    }
    // Also reached when the process is gone and its file cannot be opened.
    return 0;
}

// A PNG of noise just under 10 MB (noise does not compress).
std::string tenMegabytePhoto() {
    // The fixed seed gives the same photo on every run. The pixels take 1800 * 1800 * 3 =
    // 9,720,000 bytes, and each draw fills the three channels of one pixel from its low 24 bits.
    std::mt19937 rng(7);
    return qserver::encodePng(1800, 1800, [&](int, int) {
        const uint32_t v = rng();
        return qserver::Rgb{static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                            static_cast<uint8_t>(v >> 16)};
    });
}

// A connection that asks for the path and never reads the answer; its receive window is kept
// small, so the server's copy cannot drain into the kernel.
int slowReader(int port, const std::string& path) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Set before connect, because the window a TCP connection can offer is settled during its
    // handshake.
    int small = 4096;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    // The send below uses MSG_NOSIGNAL so that a connection the server has closed gives an error
    // instead of a SIGPIPE that would end the benchmark. The descriptor goes back open, and the
    // caller has to close it.
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    return fd;
}

// A separate copy of the photo for each reader would come to about 260 * 9.7 MB = 2.5 GB, so the
// memory figures show how far the server shares or streams it.
void BM_PromptCallWhile260SlowReadersDownloadAPhoto(benchmark::State& state) {
    constexpr int kReaders = 260;
    quillora::test::DevServer server;
    const pid_t pid = serverPid();
    const std::string token = loginToken(server.port());
    if (token.empty() || pid == 0) {
        state.SkipWithError("login failed or no server process");
        return;
    }
    const httplib::Headers headers = appHeaders(token);
    httplib::Client uploader("127.0.0.1", server.port());
    uploader.set_read_timeout(60, 0);
    const std::string photo = tenMegabytePhoto();
    auto up = uploader.Post("/api/v1/uploads/new?attachment_type=Order&attachment_related=8",
                            headers, photo, "image/png");
    // Parsing without exceptions turns bad JSON into a discarded value, and a call without an
    // answer becomes null. Neither is an object, so one check covers both.
    nlohmann::json reply = up ? nlohmann::json::parse(up->body, nullptr, false) : nlohmann::json();
    if (!reply.is_object() || reply["status"] != "ok") {
        state.SkipWithError("the photo was not taken");
        return;
    }
    const std::string url = reply["result"]["url"];
    const std::string path = url.substr(server.baseUrl().size() - 1);
    // Taken after the upload, so whatever the server still holds from it belongs to the idle
    // figure.
    const double idleMb = statusMb(pid, "VmRSS");
    double loadedMb = 0, peakMb = 0, promptMs = 0;
    for (auto _ : state) {
        std::atomic<bool> sampling{true};
        // loadedMb is a plain double that the sampler writes; this thread may read it only after
        // the join.
        std::thread sampler([&] {
            while (sampling) {
                loadedMb = std::max(loadedMb, statusMb(pid, "VmRSS"));
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        std::vector<int> readers;
        for (int i = 0; i < kReaders; ++i) readers.push_back(slowReader(server.port(), path));
        // The server has taken the requests and is sending its answers.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // A new client means a new connection, so the time includes getting accepted while the
        // readers hold theirs.
        httplib::Client prompt("127.0.0.1", server.port());
        // Far above the 1 s budget, so a late answer is measured and not cut off.
        prompt.set_read_timeout(30, 0);
        const Clock::time_point t0 = Clock::now();
        auto res = prompt.Post("/api/v1/orders/view", headers, "order_id=8",
                               "application/x-www-form-urlencoded");
        promptMs = msSince(t0);
        if (!answeredOk(res)) state.SkipWithError("the prompt call failed");
        // Keeps the readers stalled for two more seconds so the sampler can see memory that grows
        // late.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        sampling = false;
        sampler.join();
        // VmHWM is the kernel's high-water mark since the process began, so it also covers the
        // upload and any spike between two samples.
        peakMb = statusMb(pid, "VmHWM");
        for (int fd : readers) ::close(fd);
    }
    report(state, "rss_idle_mb", idleMb);
    report(state, "rss_max_under_readers_mb", loadedMb);
    report(state, "rss_peak_mb", peakMb);
    report(state, "prompt_ms", promptMs);
    if (promptMs > 1000) state.SkipWithError("the prompt call took over 1 s");
}

}  // namespace

// Real time is used because the work happens in other threads and in the server process, which
// this thread's CPU time would miss.
BENCHMARK(BM_FiftyConcurrentOrderLists)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderViewsDuringTenThousandOrderLists)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// promptMs and peakMb hold the last iteration only, so with more iterations the budget would judge
// just that one.
BENCHMARK(BM_PromptCallWhile260SlowReadersDownloadAPhoto)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
