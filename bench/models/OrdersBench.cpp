// Orders as the list screens receive them: decoding a reply into OrderModels, and one search
// keystroke over all of them.
//
// Budgets: 1,000 orders on screen within one 16 ms frame of the reply's arrival (decoding is a
// share of that); a search keystroke over 10,000 orders costs at most 3 ms.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <string>
#include <vector>

#include "engine/crypto/Json.h"
#include "models/OrderModel.h"

namespace {

using nlohmann::json;

const char* const kFirstNames[] = {"Ann", "Bo", "Cy", "Dee", "Eli", "Fay", "Gus", "Hal"};
const char* const kLastNames[] = {"Smith", "Jones", "Brown", "Lee", "Moore", "Clark"};
const char* const kStatuses[] = {"Waiting for pickup", "Pickup Complete", "In Progress",
                                 "Out for delivery",   "Finalized",       "Complete"};

json orderRecord(int i) {
    const double pickup = 1704067200.0 + i * 3571.0;  // spread over about a year
    const json address = {{"id", i},
                          {"name", ""},
                          {"address", std::to_string(i % 900 + 1) + " Main St"},
                          {"address2", i % 3 ? "" : "Apt 4"},
                          {"city", "Springfield"},
                          {"state", "IL"},
                          {"zipcode", "627" + std::to_string(10 + i % 90)},
                          {"latitude", 39.78 + i * 1e-5},
                          {"longitude", -89.65},
                          {"is_default", false}};
    json items = json::array();
    for (int k = 0; k < 3; ++k) {
        items.push_back({{"id", i * 10 + k},
                         {"service_id", k + 1},
                         {"service_name", k == 0   ? "Wash & Fold"
                                          : k == 1 ? "Shirts"
                                                   : "Duvet"},
                         {"service_description", "Cleaned and folded"},
                         {"price", 12.5 + k},
                         {"unitprice", 1.25},
                         {"unit", k == 2 ? json() : json("lb")},
                         {"quantity", 10 + k},
                         {"provider_total", 6.25},
                         {"service_partial_unit", k == 0},
                         {"taxable", true}});
    }
    const char* status = kStatuses[i % 6];
    return {
        {"order_id", 100000 + i},
        {"name", "Order " + std::to_string(100000 + i)},
        {"status", status},
        {"order_status", {{"name", status}, {"allow_cancelation", i % 2 == 0}}},
        {"pickup_time", pickup},
        {"pickup_time_end", pickup + 7200},
        {"dropoff_time", std::to_string(static_cast<long long>(pickup + 172800))},
        {"dropoff_time_end", pickup + 180000},
        {"total", 48.75},
        {"provider_total", 24.1},
        {"pretax_total", 45},
        {"prediscount_total", 50},
        {"tax_total", 3.75},
        {"tax_rate", 0.0833},
        {"tip", 5},
        {"rush", i % 7 == 0},
        {"force_rush_status", 0},
        {"declined", false},
        {"decline_reasons", {"Too far", "Busy", "Other"}},
        {"special_request", i % 4 ? "Cold wash, no starch" : ""},
        {"review", {{"review_id", i}, {"driver_rating", 5}, {"comment", "Great"}}},
        {"provider", {{"id", 12}, {"first_name", "Gus"}}},
        {"location", {{"id", 40}, {"name", "North"}}},
        {"images", {{{"id", i}, {"uploaded", "1704067200"}, {"url", "https://img.example/x.jpg"}}}},
        {"orderitems", items},
        {"customer",
         {{"id", 5000 + i % 800},
          {"firstname", kFirstNames[i % 8]},
          {"lastname", kLastNames[i % 6]},
          {"email", std::string(kFirstNames[i % 8]) + std::to_string(i) + "@mail.example"},
          {"phone", "555-01" + std::to_string(i % 100)},
          {"commercial_account", i % 5 ? "Residential" : "Hotel Nine"},
          {"commercial_account_id", i % 5 ? 1 : 4},
          {"site_id", 3},
          {"commercial_account_warning_message", ""}}},
        // Arrives as JSON text, encoded twice.
        {"address", json(address.dump()).dump()},
        {"delivery_address", address.dump()},
        {"promo", {{"id", 1}, {"name", "SPRING"}, {"type", "Percentage"}, {"amount", 0.15}}}};
}

std::string replyText(int count) {
    json result = json::array();
    for (int i = 0; i < count; ++i) result.push_back(orderRecord(i));
    return json{{"status", "ok"}, {"result", std::move(result)}}.dump();
}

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
