// One upgradable stat of the office per row (wine price, truck count, speed, capacity).
// The one stat row form (RefStat) with its type column "OfficeDataType".
#pragma once

#include <string_view>

#include "refdata/OfficeDataType.h"
#include "refdata/RefStat.h"

namespace winery {

class RefOffice : public RefStat<RefOffice, OfficeDataType> {
public:
    static constexpr std::string_view TYPE_COLUMN = "OfficeDataType";
};

}  // namespace winery
