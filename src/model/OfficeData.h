// The office's stat family (wine price, truck count, speed and load), described once: its
// rows come from the office table, a level-up sends TruckUpgrade (the office's stats
// announce themselves as truck upgrades), and the tutorial's UpgradeOffice step makes the
// next WinePrice level free. OfficeData is one of its stats.
#pragma once

#include <array>

#include "core/SendType.h"
#include "core/TutorialQueries.h"
#include "model/StatData.h"
#include "refdata/OfficeDataType.h"
#include "refdata/RefOffice.h"

namespace winery {

struct OfficeStats {
    using Row = RefOffice;
    using Type = OfficeDataType;
    static constexpr SendType UPGRADE_MSG = SendType::TruckUpgrade;
    // What the upgrade window sends on closing after a purchase.
    static constexpr SendType UPGRADE_EFFECT_MSG = SendType::TruckUpgradeEffect;
    static constexpr BaseTutorialState TUTORIAL_STEP = BaseTutorialState::UpgradeOffice;
    static constexpr Type TUTORIAL_STAT = OfficeDataType::WinePrice;
    // Price = level + 9 a barrel, trucks = level, speed bonus 5 % a level, truck load =
    // level + 10 grapes.
    static constexpr std::array<StatRule<Type>, 4> RULES{{
        {OfficeDataType::WinePrice, StatValue::Offset, 9, UpgradeDescArg::Whole},
        {OfficeDataType::TruckCount, StatValue::Offset, 0, UpgradeDescArg::None},
        {OfficeDataType::TruckSpeed, StatValue::Bonus, 0, UpgradeDescArg::Percent},
        {OfficeDataType::TruckCapacity, StatValue::Offset, 10, UpgradeDescArg::Whole},
    }};
};

using OfficeData = StatData<OfficeStats>;
extern template class StatData<OfficeStats>;

}  // namespace winery
