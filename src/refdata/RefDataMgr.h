// The game's design-data manager: names the tables and their load order. The start-up
// sequence calls InitBasic (shop table at once), then runs Init (units, grape, office and
// machine tables, one stepped load after another) before any manager is initialised.
#pragma once

#include "engine/routine/Routine.h"
#include "refdata/BaseRefDataMgr.h"

namespace winery {

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    // Loads the shop table at once.
    void InitBasic();
    // The stepped routine that loads the units, grape, office and machine tables in order,
    // each started on CoDelegator once the previous one has ended.
    engine::Routine Init();
};

}  // namespace winery
