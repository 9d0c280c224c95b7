// The machine group's stat family (machine level, production speed, forklift count, speed
// and load, station capacity), described once: its rows come from the machine table, a
// level-up sends MachineUpgrade, and the tutorial's UpgradeMachine step makes the next
// StationCapacity level free. MachineData is one of its stats.
#pragma once

#include <array>

#include "core/SendType.h"
#include "core/TutorialQueries.h"
#include "model/StatData.h"
#include "refdata/MachineDataType.h"
#include "refdata/RefMachine.h"

namespace winery {

struct MachineStats {
    using Row = RefMachine;
    using Type = MachineDataType;
    static constexpr SendType UPGRADE_MSG = SendType::MachineUpgrade;
    // What the upgrade window sends on closing after a purchase.
    static constexpr SendType UPGRADE_EFFECT_MSG = SendType::MachineUpgradeEffect;
    static constexpr BaseTutorialState TUTORIAL_STEP = BaseTutorialState::UpgradeMachine;
    static constexpr Type TUTORIAL_STAT = MachineDataType::StationCapacity;
    // Machine level and forklifts = level, speed bonuses 5 % a level, station room =
    // level + 10 barrels, forklift load = level + 5 barrels.
    static constexpr std::array<StatRule<Type>, 6> RULES{{
        {MachineDataType::MachineLv, StatValue::Offset, 0, UpgradeDescArg::None},
        {MachineDataType::ProductSpeed, StatValue::Bonus, 0, UpgradeDescArg::Percent},
        {MachineDataType::ForkliftCount, StatValue::Offset, 0, UpgradeDescArg::None},
        {MachineDataType::ForkliftSpeed, StatValue::Bonus, 0, UpgradeDescArg::Percent},
        {MachineDataType::StationCapacity, StatValue::Offset, 10, UpgradeDescArg::Whole},
        {MachineDataType::ForkliftCapacity, StatValue::Offset, 5, UpgradeDescArg::Whole},
    }};
};

using MachineData = StatData<MachineStats>;
extern template class StatData<MachineStats>;

}  // namespace winery
