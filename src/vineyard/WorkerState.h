// The states of a worker's day: looking for work, going to a vine, picking, going to a
// queue slot, waiting there for a truck, going to the truck and tipping the basket in.
#pragma once

#include "core/EnumNames.h"

namespace winery {

enum class WorkerState { Idle = 0, ToGrape = 1, ToTruck = 2, Loading = 3, Gather = 4, ToSpawn = 5, WaitTruck = 6 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::WorkerState, {winery::WorkerState::Idle, "Idle"}, {winery::WorkerState::ToGrape, "ToGrape"},
                  {winery::WorkerState::ToTruck, "ToTruck"}, {winery::WorkerState::Loading, "Loading"},
                  {winery::WorkerState::Gather, "Gather"}, {winery::WorkerState::ToSpawn, "ToSpawn"},
                  {winery::WorkerState::WaitTruck, "WaitTruck"});
