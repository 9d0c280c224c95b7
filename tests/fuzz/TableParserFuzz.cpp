// libFuzzer target: arbitrary bytes as a design-table text, through the parser and every
// record reader. Built only with -DWINERY_FUZZ=ON and clang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/StaticReset.h"
#include "engine/log/Log.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefGrape.h"
#include "refdata/RefMachine.h"
#include "refdata/RefOffice.h"
#include "refdata/RefShop.h"
#include "refdata/RefSign.h"
#include "refdata/RefTask.h"
#include "refdata/RefUnits.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::Configure(static_cast<engine::LogLevel>(3), "");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace winery;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ParsedTable parsed = D2TableMgr::LoadTableByText("fuzz", text, 2, 3);
    D2TableMgr::LoadByTable(RefGrape::cacheMap, parsed);
    D2TableMgr::LoadByTable(RefMachine::cacheMap, parsed);
    D2TableMgr::LoadByTable(RefOffice::cacheMap, parsed);
    D2TableMgr::LoadByTable(RefShop::cacheMap, parsed);
    D2TableMgr::LoadByTable(RefSign::cacheMap, parsed);
    D2TableMgr::LoadByTable(RefTask::cacheMap, parsed);
    D2TableMgr::LoadByTable(RefUnits::cacheMap, parsed);
    // Nothing is kept from one input to the next: memory kept across inputs makes libFuzzer
    // run a full leak scan after each one, which costs more than the input itself.
    ResetAllStatics();
    engine::Log::ClearRecent();
    return 0;
}
