// Costs of the game's two busiest core paths: one save-store write (every persistent
// change) and one bus dispatch to ten handlers (every model change).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "core/Send.h"
#include "engine/storage/KeyValueStore.h"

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
