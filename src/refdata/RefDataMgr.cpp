/*
 * Binds each design table to its record class's `cacheMap` and runs the loads in sequence.
 */
#include "refdata/RefDataMgr.h"

#include <vector>

#include "core/CoDelegator.h"
#include "refdata/RefGrape.h"
#include "refdata/RefMachine.h"
#include "refdata/RefOffice.h"
#include "refdata/RefShop.h"
#include "refdata/RefUnits.h"

namespace winery {

void RefDataMgr::InitBasic() {
    LoadGeneric(RefShop::cacheMap);
}

engine::Routine RefDataMgr::Init() {
    engine::Log::Info("RefDataMgr Init Start!!!");
    std::vector<engine::Routine> loads;
    loads.push_back(Co_LoadGeneric(RefUnits::cacheMap));
    loads.push_back(Co_LoadGeneric(RefGrape::cacheMap));
    loads.push_back(Co_LoadGeneric(RefOffice::cacheMap));
    loads.push_back(Co_LoadGeneric(RefMachine::cacheMap));
    // Each load ends only when the manager's shared `pendings` count is zero, so an unfinished
    // shop load holds this up too.
    for (engine::Routine& load : loads) co_await CoDelegator::Coroutine(std::move(load));
    engine::Log::Info("RefDataMgr Init End!!!");
}

}  // namespace winery
