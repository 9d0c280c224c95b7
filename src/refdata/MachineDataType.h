// The upgradable stats of a machine group; also the stat column of the machine design
// table and part of the stats' save keys.
#pragma once

#include "core/EnumNames.h"

namespace winery {

enum class MachineDataType {
    MachineLv = 0,
    ProductSpeed = 1,
    ForkliftCount = 2,
    ForkliftSpeed = 3,
    StationCapacity = 4,
    ForkliftCapacity = 5
};

}  // namespace winery

WINERY_ENUM_NAMES(winery::MachineDataType, {winery::MachineDataType::MachineLv, "MachineLv"},
                  {winery::MachineDataType::ProductSpeed, "ProductSpeed"},
                  {winery::MachineDataType::ForkliftCount, "ForkliftCount"},
                  {winery::MachineDataType::ForkliftSpeed, "ForkliftSpeed"},
                  {winery::MachineDataType::StationCapacity, "StationCapacity"},
                  {winery::MachineDataType::ForkliftCapacity, "ForkliftCapacity"});
