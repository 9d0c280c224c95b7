// The game's top-level states. The start-up goes None -> Loading -> Battle; Main and
// GameOver have their windows but no flow enters them.
#pragma once

#include "core/EnumNames.h"

namespace winery {

enum class GameState { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::GameState, {winery::GameState::None, "None"}, {winery::GameState::Loading, "Loading"},
                  {winery::GameState::Main, "Main"}, {winery::GameState::Battle, "Battle"},
                  {winery::GameState::GameOver, "GameOver"});
