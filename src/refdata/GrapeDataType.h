// The upgradable stats of a grape field; also the stat column of the grape design table
// and part of the stats' save keys.
#pragma once

#include "core/EnumNames.h"

namespace winery {

enum class GrapeDataType { WorkerCount = 0, WorkerSpeed = 1, WorkerCapacity = 2 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::GrapeDataType, {winery::GrapeDataType::WorkerCount, "WorkerCount"},
                  {winery::GrapeDataType::WorkerSpeed, "WorkerSpeed"},
                  {winery::GrapeDataType::WorkerCapacity, "WorkerCapacity"});
