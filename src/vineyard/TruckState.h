// The states of a truck's cycle along the road and the three paths of the road.
// TruckView drives the cycle; TruckCtrl maps each state to the path it drives on.
#pragma once

#include "core/EnumNames.h"

namespace winery {

enum class TruckPathType { Loading = 0, Transport = 1, Exit = 2 };

enum class TruckState {
    InGrape = 0,
    WaitLoading = 1,
    Loading = 2,
    OutGrape = 3,
    Transport = 4,
    Unloading = 5,
    ToGrape = 6
};

}  // namespace winery

WINERY_ENUM_NAMES(winery::TruckPathType, {winery::TruckPathType::Loading, "Loading"},
                  {winery::TruckPathType::Transport, "Transport"}, {winery::TruckPathType::Exit, "Exit"});
WINERY_ENUM_NAMES(winery::TruckState, {winery::TruckState::InGrape, "InGrape"},
                  {winery::TruckState::WaitLoading, "WaitLoading"}, {winery::TruckState::Loading, "Loading"},
                  {winery::TruckState::OutGrape, "OutGrape"}, {winery::TruckState::Transport, "Transport"},
                  {winery::TruckState::Unloading, "Unloading"}, {winery::TruckState::ToGrape, "ToGrape"});
