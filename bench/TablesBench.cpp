// Cost of parsing every shipped design table into its records, as start-up does (texts
// already in memory, so only the parser and the readers are measured).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/StaticReset.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefGrape.h"
#include "refdata/RefMachine.h"
#include "refdata/RefOffice.h"
#include "refdata/RefShop.h"
#include "refdata/RefSign.h"
#include "refdata/RefTask.h"
#include "refdata/RefUnits.h"

namespace {

using namespace winery;

// Resources is rooted at the shipped data directory on each call, so the function depends on no
// earlier setup. A text that can't be loaded comes back empty rather than ending the run.
std::string Text(const char* name) {
    engine::Resources::SetRoot(WINERY_RESOURCES_DIR);
    return engine::Resources::LoadText(std::string("refdata/") + name).value_or("");
}

// Clearing first makes each pass fill an empty map, as at start-up; otherwise, from the second
// iteration on, the records of the previous pass would still be there while the new ones are
// stored.
template <class T>
void Parse(const char* name, const std::string& text) {
    T::cacheMap.Clear();
    D2TableMgr::LoadByTable(T::cacheMap, D2TableMgr::LoadTableByText(name, text, 2, 3));
}

void BM_ParseAllTables(benchmark::State& state) {
    engine::Log::Configure(static_cast<engine::LogLevel>(3), "");
    // The texts are read once before the timed loop, which keeps file access out of the
    // measurement.
    const std::string units = Text("units"), grape = Text("grape"), machine = Text("machine"), office = Text("office"),
                      shop = Text("shop"), sign = Text("sign"), task = Text("task");
    for (auto _ : state) {
        Parse<RefUnits>("units", units);
        Parse<RefGrape>("grape", grape);
        Parse<RefMachine>("machine", machine);
        Parse<RefOffice>("office", office);
        Parse<RefShop>("shop", shop);
        Parse<RefSign>("sign", sign);
        Parse<RefTask>("task", task);
        // Reading a result of the parse gives the loop a visible use of the loaded records.
        benchmark::DoNotOptimize(RefUnits::cacheMap.Count());
    }
}

}  // namespace

BENCHMARK(BM_ParseAllTables)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
