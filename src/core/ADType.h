// Why a rewarded video is watched; the name is the video's placement.
#pragma once

#include "core/EnumNames.h"

namespace winery {

enum class ADType { None = 0, MachineUp = 1, TruckUp = 2, ForkliftUp = 3, Offline = 4, DoubleRV = 5, FlyCoin = 6, FixMachine = 7 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::ADType, {winery::ADType::None, "None"}, {winery::ADType::MachineUp, "MachineUp"},
                  {winery::ADType::TruckUp, "TruckUp"}, {winery::ADType::ForkliftUp, "ForkliftUp"},
                  {winery::ADType::Offline, "Offline"}, {winery::ADType::DoubleRV, "DoubleRV"},
                  {winery::ADType::FlyCoin, "FlyCoin"}, {winery::ADType::FixMachine, "FixMachine"});
