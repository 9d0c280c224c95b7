// One upgradable stat of a grape field per row (worker count, speed, capacity).
// The one stat row form (RefStat) with its type column "GrapeDataType".
#pragma once

#include <string_view>

#include "refdata/GrapeDataType.h"
#include "refdata/RefStat.h"

namespace winery {

class RefGrape : public RefStat<RefGrape, GrapeDataType> {
public:
    static constexpr std::string_view TYPE_COLUMN = "GrapeDataType";
};

}  // namespace winery
