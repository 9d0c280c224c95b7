// The kind of reward of a sign-in day, read from the sign-in design table.
#pragma once

#include "core/EnumNames.h"

namespace winery {

enum class RewardType { Coin = 0, Item = 1 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::RewardType, {winery::RewardType::Coin, "Coin"}, {winery::RewardType::Item, "Item"});
