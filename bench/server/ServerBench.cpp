// 200 clients, each on its own keep-alive connection, view orders as fast as the server
// answers. Budget: at least 2,000 answered views per second on loopback.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "DevServer.h"
#include "bench/server/BenchClient.h"

namespace {

// One iteration sends 200 * 25 = 5,000 views, so the budget allows it 2.5 seconds.
constexpr int kClients = 200;
constexpr int kViewsPerClient = 25;
constexpr double kBudgetPerSecond = 2000;

void BM_ConcurrentOrderViews(benchmark::State& state) {
    quillora::test::DevServer server;
    const std::string token = bench::loginToken(server.port());
    if (token.empty()) {
        state.SkipWithError("login failed");
        return;
    }
    // The demo provider's own orders.
    const std::vector<int> orders = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    const httplib::Headers headers = bench::appHeaders(token);
    std::vector<std::unique_ptr<httplib::Client>> clients;
    for (int i = 0; i < kClients; ++i) {
        auto client = bench::keptAlive(server.port());
        // Opens the connection before the clock starts, so connecting is not part of the measured
        // views.
        client->Post("/api/v1/orders/view", headers, "order_id=8",
                     "application/x-www-form-urlencoded");
        clients.push_back(std::move(client));
    }
    // Atomic because all the client threads may add to it; answered needs no such care, as this
    // thread alone changes it.
    std::atomic<int64_t> failures{0};
    int64_t answered = 0;
    std::chrono::steady_clock::duration elapsed{};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Holds every client until all the threads exist, so that they start together.
        std::latch go(1);
        std::vector<std::thread> threads;
        for (int i = 0; i < kClients; ++i) {
            // Each thread needs its own copy of i, which the loop goes on changing; the rest is
            // shared by reference and outlives the threads because they are joined below.
            threads.emplace_back([&, i] {
                go.wait();
                for (int k = 0; k < kViewsPerClient; ++k) {
                    std::string body =
                        "order_id=" + std::to_string(orders[(i + k) % orders.size()]);
                    auto res = clients[i]->Post("/api/v1/orders/view", headers, body,
                                                "application/x-www-form-urlencoded");
                    if (!res || res->status != 200 ||
                        res->body.find("\"status\":\"ok\"") == std::string::npos) {
                        ++failures;
                    }
                }
            });
        }
        go.count_down();
        for (std::thread& t : threads) t.join();
        elapsed += std::chrono::steady_clock::now() - start;
        answered += kClients * kViewsPerClient;
    }
    state.SetItemsProcessed(answered);
    state.counters["views_per_second"] =
        benchmark::Counter(static_cast<double>(answered), benchmark::Counter::kIsRate);
    state.counters["failures"] = static_cast<double>(failures.load());
    // Worked out here as well, since the library turns its rate counter into a figure only after
    // this function returns.
    const double rate = answered / std::chrono::duration<double>(elapsed).count();
    // Failures come first because answered counts failed requests too.
    if (failures.load() > 0) {
        state.SkipWithError("some views failed");
    } else if (rate < kBudgetPerSecond) {
        state.SkipWithError("below the budget of 2,000 views per second");
    }
}

// Real time, because this thread mostly waits in join and its CPU time would miss the clients'
// work.
BENCHMARK(BM_ConcurrentOrderViews)->Iterations(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Takes the library's own flags out of argv, so it must come before the run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
