// The grape field's stat family (worker count, speed and basket size), described once:
// its rows come from the grape table, a level-up sends GrapeUpgrade, and the tutorial's
// UpgradeGrape step makes the next WorkerSpeed level free. GrapeData is one of its stats.
#pragma once

#include <array>

#include "core/SendType.h"
#include "core/TutorialQueries.h"
#include "model/StatData.h"
#include "refdata/GrapeDataType.h"
#include "refdata/RefGrape.h"

namespace winery {

struct GrapeStats {
    using Row = RefGrape;
    using Type = GrapeDataType;
    static constexpr SendType UPGRADE_MSG = SendType::GrapeUpgrade;
    // What the upgrade window sends on closing after a purchase.
    static constexpr SendType UPGRADE_EFFECT_MSG = SendType::GrapeUpgradeEffect;
    static constexpr BaseTutorialState TUTORIAL_STEP = BaseTutorialState::UpgradeGrape;
    static constexpr Type TUTORIAL_STAT = GrapeDataType::WorkerSpeed;
    // Workers = level + 2, speed bonus 5 % a level, basket = level + 3 grapes.
    static constexpr std::array<StatRule<Type>, 3> RULES{{
        {GrapeDataType::WorkerCount, StatValue::Offset, 2, UpgradeDescArg::None},
        {GrapeDataType::WorkerSpeed, StatValue::Bonus, 0, UpgradeDescArg::Percent},
        {GrapeDataType::WorkerCapacity, StatValue::Offset, 3, UpgradeDescArg::Whole},
    }};
};

using GrapeData = StatData<GrapeStats>;
extern template class StatData<GrapeStats>;

}  // namespace winery
