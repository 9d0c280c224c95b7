// The three ad boosts (machine, trucks, forklifts), as the ADUpUse message names them.
// The machine and office managers read it from that message; the boost manager that
// sends it uses the same type.
#pragma once

#include "core/EnumNames.h"

namespace winery {

enum class ADUpType { MachineUp = 0, TruckUp = 1, ForkliftUp = 2 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::ADUpType, {winery::ADUpType::MachineUp, "MachineUp"}, {winery::ADUpType::TruckUp, "TruckUp"},
                  {winery::ADUpType::ForkliftUp, "ForkliftUp"});
