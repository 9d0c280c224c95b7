// A list of reset actions for process-wide game state (singleton instances, class-wide
// values, table caches). Tests call ResetAllStatics() to give each test a fresh world;
// the game itself never resets anything during a run.
#pragma once

#include <functional>

namespace winery {

// Adds a reset action; returns true so it can initialise a static flag.
bool RegisterStaticReset(std::function<void()> reset);
// Runs every reset action, most recently registered first.
void ResetAllStatics();

}  // namespace winery
