// One upgradable stat of a machine group per row (machine level, production speed, forklifts, station capacity).
// The one stat row form (RefStat) with its type column "MachineDataType".
#pragma once

#include <string_view>

#include "refdata/MachineDataType.h"
#include "refdata/RefStat.h"

namespace winery {

class RefMachine : public RefStat<RefMachine, MachineDataType> {
public:
    static constexpr std::string_view TYPE_COLUMN = "MachineDataType";
};

}  // namespace winery
