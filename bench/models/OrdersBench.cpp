// Orders as the list screens receive them: decoding a reply into OrderModels, and one search
// keystroke over all of them.
//
// Budgets: 1,000 orders on screen within one 16 ms frame of the reply's arrival (decoding is a
// share of that); a search keystroke over 10,000 orders costs at most 3 ms.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/models/OrderReplies.h"
#include "engine/json/Json.h"
#include "models/OrderBatch.h"
#include "models/OrderModel.h"

namespace {

using benchdata::orderRecord;
using benchdata::replyText;
using nlohmann::json;

std::vector<OrderModel> decodeOrders(const std::string& text) {
    auto decoded = engine::json::decode(text);
    std::vector<OrderModel> orders;
    if (!decoded || !decoded.value.is_object()) return orders;
    auto it = decoded.value.find("result");
    if (it == decoded.value.end()) return orders;
    return OrderModel::fromList(std::move(*it));
}

// Heap bytes in use (glibc).
double heapInUseMB() {
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

void BM_DecodeReplyIntoOrders(benchmark::State& state) {
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto orders = decodeOrders(text);
        benchmark::DoNotOptimize(orders.data());
        state.PauseTiming();
        orders.clear();
        state.ResumeTiming();
    }
    state.counters["reply_kB"] = static_cast<double>(text.size()) / 1024;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DecodeReplyIntoOrders)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// What the new orders list does instead: read the reply once, take every order's id and times,
// and build the models of the rows on one screen (eight).
void BM_ReadReplyIntoBatch(benchmark::State& state) {
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto batch = OrderBatch::fromReply(text, OrderBatch::Reading::sortKeys);
        double keys = 0;
        for (std::size_t i = 0; i < batch->size(); ++i)
            keys += batch->pickup_time(i) + static_cast<double>(batch->id(i).value_or(0));
        for (std::size_t i = 0; i < std::min<std::size_t>(8, batch->size()); ++i)
            benchmark::DoNotOptimize(batch->model(i).name());
        benchmark::DoNotOptimize(keys);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadReplyIntoBatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The two halves of the above: JSON text to values, values to models.
void BM_DecodeJsonOnly(benchmark::State& state) {
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto decoded = engine::json::decode(text);
        benchmark::DoNotOptimize(decoded.ok);
    }
}
BENCHMARK(BM_DecodeJsonOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BuildModelsOnly(benchmark::State& state) {
    const json reply = json::parse(replyText(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        json copy = reply["result"];
        state.ResumeTiming();
        std::vector<OrderModel> orders;
        orders.reserve(copy.size());
        for (auto& record : copy) orders.emplace_back(std::move(record));
        benchmark::DoNotOptimize(orders.data());
        state.PauseTiming();
        orders.clear();
        copy = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildModelsOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same reply as the provider's lists read it: the records located, the list's fields and
// the search keys read, no model built.
void BM_DecodeReplyIntoBatch(benchmark::State& state) {
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto batch = OrderBatch::fromReply(text);
        benchmark::DoNotOptimize(batch.get());
    }
    state.counters["reply_kB"] = static_cast<double>(text.size()) / 1024;
}
BENCHMARK(BM_DecodeReplyIntoBatch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// nlohmann-json's own reader walking the same reply with nothing built (every event dropped): the
// least any reading through nlohmann-json costs, set against the batch above.
struct DropEverything : nlohmann::json_sax<json> {
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

void BM_WalkReplyWithNlohmannSax(benchmark::State& state) {
    const std::string text = replyText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        DropEverything sax;
        benchmark::DoNotOptimize(json::sax_parse(text, &sax));
    }
}
BENCHMARK(BM_WalkReplyWithNlohmannSax)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Heap held by a batch of 10,000 orders (the reply text itself released).
void BM_HeapOf10kBatch(benchmark::State& state) {
    const std::string text = replyText(10000);
    for (auto _ : state) {
        const double before = heapInUseMB();
        auto batch = OrderBatch::fromReply(text);
        state.counters["batch_MB"] = heapInUseMB() - before;
        benchmark::DoNotOptimize(batch.get());
    }
}
BENCHMARK(BM_HeapOf10kBatch)->Iterations(1)->Unit(benchmark::kMillisecond);

// One address field as orders carry it: JSON text holding JSON text of the record.
void BM_DecodeAddressText(benchmark::State& state) {
    const json record = orderRecord(7);
    const json& text = record[state.range(0) ? "address" : "delivery_address"];
    for (auto _ : state) {
        auto address = decodeAddressRecord(text);
        benchmark::DoNotOptimize(address);
    }
    state.SetLabel(state.range(0) ? "encoded twice" : "encoded once");
}
BENCHMARK(BM_DecodeAddressText)->Arg(0)->Arg(1);

const std::vector<OrderModel>& tenThousandOrders() {
    static const std::vector<OrderModel> orders = decodeOrders(replyText(10000));
    return orders;
}

const char* const kQueries[] = {"smi", "mar 8", "15", "100055", "hotel", "zzz"};

// One keystroke: the list prepares the query once, then asks every order.
void BM_SearchKeystroke10k(benchmark::State& state) {
    const auto& orders = tenThousandOrders();
    const char* query = kQueries[state.range(0)];
    size_t matches = 0;
    for (auto _ : state) {
        const OrderSearchQuery q(query);
        matches = 0;
        for (const auto& order : orders) matches += order.onSearch(q);
        benchmark::DoNotOptimize(matches);
    }
    state.SetLabel(std::string("\"") + query + "\" " + std::to_string(matches) + " matches");
}
BENCHMARK(BM_SearchKeystroke10k)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

// The same with the text form (the query prepared again for every order).
void BM_SearchKeystroke10kTextForm(benchmark::State& state) {
    const auto& orders = tenThousandOrders();
    const char* query = kQueries[state.range(0)];
    for (auto _ : state) {
        size_t matches = 0;
        for (const auto& order : orders) matches += order.onSearch(query);
        benchmark::DoNotOptimize(matches);
    }
}
BENCHMARK(BM_SearchKeystroke10kTextForm)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Heap held by 10,000 models once the decoded reply is released.
void BM_HeapOf10kModels(benchmark::State& state) {
    const std::string text = replyText(10000);
    for (auto _ : state) {
        const double before = heapInUseMB();
        auto orders = decodeOrders(text);
        state.counters["models_MB"] = heapInUseMB() - before;
        benchmark::DoNotOptimize(orders.data());
    }
}
BENCHMARK(BM_HeapOf10kModels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
