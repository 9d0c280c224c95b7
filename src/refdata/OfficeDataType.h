// The upgradable stats of the office (wine price and trucks); also the stat column of the
// office design table and part of the stats' save keys.
#pragma once

#include "core/EnumNames.h"

namespace winery {

enum class OfficeDataType { WinePrice = 0, TruckCount = 1, TruckSpeed = 2, TruckCapacity = 3 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::OfficeDataType, {winery::OfficeDataType::WinePrice, "WinePrice"},
                  {winery::OfficeDataType::TruckCount, "TruckCount"},
                  {winery::OfficeDataType::TruckSpeed, "TruckSpeed"},
                  {winery::OfficeDataType::TruckCapacity, "TruckCapacity"});
