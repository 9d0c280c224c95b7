// How a shop item unlocks: freely, at a cash threshold, or when a task completes. Read
// from the shop design table.
#pragma once

#include "core/EnumNames.h"

namespace winery {

enum class UnLockType { None = 0, Gold = 1, Task = 2 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::UnLockType, {winery::UnLockType::None, "None"}, {winery::UnLockType::Gold, "Gold"},
                  {winery::UnLockType::Task, "Task"});
