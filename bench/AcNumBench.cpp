// Cost of one amount text (the HUD cash label and every upgrade row call it on each
// refresh), with the shipped units table loaded.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/AcNumMgr.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "refdata/RefDataMgr.h"
#include "refdata/RefUnits.h"

namespace {

void LoadUnits() {
    // The initialiser runs on the first call only, so the table loads once even though the library
    // may call a benchmark function several times while it settles the iteration count.
    static const bool loaded = [] {
        engine::Log::Configure(static_cast<engine::LogLevel>(3), "");
        engine::Resources::SetRoot(WINERY_RESOURCES_DIR);
        winery::RefDataMgr::LoadGeneric(winery::RefUnits::cacheMap);
        return true;
    }();
    (void)loaded;
}

void BM_ACNum(benchmark::State& state, double amount) {
    // Loading comes before the loop, so its cost stays out of the timing.
    LoadUnits();
    for (auto _ : state) {
        std::string text = winery::AcNumMgr::ACNum(amount, false, 3);
        // Keeps the compiler from dropping the otherwise unused text.
        benchmark::DoNotOptimize(text);
    }
}

void BM_ACNumMixed(benchmark::State& state) {
    LoadUnits();
    const std::vector<double> amounts = {0, 999, 1500, 1234567, 9.87e12, 4.2e45, 1.7e308, -5000};
    std::size_t i = 0;
    for (auto _ : state) {
        // Eight amounts taken in turn: pass nine wraps to index 0, so the reported time averages
        // over zero, negative and huge values alike.
        std::string text = winery::AcNumMgr::ACNum(amounts[i++ % amounts.size()], false, 3);
        benchmark::DoNotOptimize(text);
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_ACNum, small, 999.0);
BENCHMARK_CAPTURE(BM_ACNum, thousands, 1500.0);
BENCHMARK_CAPTURE(BM_ACNum, millions, 1234567.0);
BENCHMARK_CAPTURE(BM_ACNum, top_of_double, 1.7e308);
BENCHMARK(BM_ACNumMixed);

BENCHMARK_MAIN();
