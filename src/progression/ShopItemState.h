// The state of one shop item: the one in use, unlocked, or still locked.
#pragma once

#include "core/EnumNames.h"

namespace winery {

enum class ShopItemState { InUse = 0, CanUse = 1, Lock = 2 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::ShopItemState, {winery::ShopItemState::InUse, "InUse"},
                  {winery::ShopItemState::CanUse, "CanUse"}, {winery::ShopItemState::Lock, "Lock"});
