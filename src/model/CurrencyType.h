// The kinds of currency a reward can be paid in.
#pragma once

#include "core/EnumNames.h"

namespace winery {

enum class CurrencyType { Cash = 0, Diamond = 1 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::CurrencyType, {winery::CurrencyType::Cash, "Cash"},
                  {winery::CurrencyType::Diamond, "Diamond"});
