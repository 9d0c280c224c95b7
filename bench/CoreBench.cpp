// Costs of the game's two busiest core paths: one save-store write (every persistent
// change) and one bus dispatch to ten handlers (every model change).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/Send.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SqliteStore.h"

namespace {

namespace fs = std::filesystem;

void BM_StoreWrite(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("winery-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
        auto store = engine::Storage::Open((dir / "save.db").string());
        long long i = 0;
        for (auto _ : state) store->SetString("Gold", std::to_string(++i));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_StoreWrite);

// Writes paced as play makes them, three per 16 ms frame, each timed: the slow ones are what a
// frame waits for behind the store's log (its folds, restarts and syncs). 3,000 writes.
void BM_StoreWritePaced(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int WRITES = 3000;
    const fs::path dir = fs::temp_directory_path() / ("winery-bench-paced-" + std::to_string(::getpid()));
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::vector<double> us;
        us.reserve(WRITES);
        {
            auto store = engine::Storage::Open((dir / "save.db").string());
            const auto* sqlite = dynamic_cast<const engine::SqliteStore*>(store.get());
            // Of the writes over 1 ms: those during which the store's thread started the log over,
            // those in which this thread blocked (it gave up the processor: a lock, a sleep, the
            // disk) and those in which it was only pre-empted by other work on the machine.
            int overlapped = 0, blocked = 0, preempted = 0;
            const char* keys[] = {"Gold", "0_0_CurWorkerGrape", "0_1_CurForkliftWine"};
            auto frame = Clock::now();
            for (int i = 0; i < WRITES; ++i) {
                if (i % 3 == 0) {
                    frame += std::chrono::milliseconds(16);
                    std::this_thread::sleep_until(frame);
                }
                const int restarts = sqlite ? sqlite->BackgroundRestarts() : 0;
                rusage before{}, after{};
                ::getrusage(RUSAGE_THREAD, &before);
                const auto t0 = Clock::now();
                store->SetString(keys[i % 3], std::to_string(1000000 + i));
                us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
                ::getrusage(RUSAGE_THREAD, &after);
                if (us.back() > 1000) {
                    if (sqlite && sqlite->BackgroundRestarts() != restarts) ++overlapped;
                    if (after.ru_nvcsw != before.ru_nvcsw)
                        ++blocked;
                    else if (after.ru_nivcsw != before.ru_nivcsw)
                        ++preempted;
                }
            }
            state.counters["slow_at_a_restart"] = overlapped;
            state.counters["slow_blocked"] = blocked;
            state.counters["slow_preempted"] = preempted;
        }
        std::vector<double> sorted = us;
        std::sort(sorted.begin(), sorted.end());
        auto at = [&](double q) { return sorted[static_cast<std::size_t>(q * (sorted.size() - 1))]; };
        state.counters["p50_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["p999_us"] = at(0.999);
        state.counters["max_us"] = sorted.back();
        state.counters["over_1ms_per_1000"] =
            1000.0 * static_cast<double>(std::count_if(us.begin(), us.end(), [](double v) { return v > 1000; })) /
            WRITES;
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_StoreWritePaced)->Unit(benchmark::kMillisecond)->Iterations(1);

struct Handler {
    int hits = 0;
    void On(winery::Payload& p) { hits += p.at(1).As<int>(); }
};

void BM_BusDispatchTenHandlers(benchmark::State& state) {
    Handler handlers[10];
    for (auto& h : handlers)
        winery::Send::RegisterMsg(winery::SendType::ProductWine, winery::BroadcastCallBack(&h, &Handler::On));
    winery::Payload payload{0, 1};
    for (auto _ : state) winery::Send::SendMsg(winery::SendType::ProductWine, payload);
    benchmark::DoNotOptimize(handlers[9].hits);
    for (auto& h : handlers)
        winery::Send::UnregisterMsg(winery::SendType::ProductWine, winery::BroadcastCallBack(&h, &Handler::On));
}
BENCHMARK(BM_BusDispatchTenHandlers);

}  // namespace

BENCHMARK_MAIN();
