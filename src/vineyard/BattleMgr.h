// The start of play: at start-up it makes the truck road's and the train's controllers,
// and when the game state becomes Battle it starts play in a fixed order. Launch calls Init; the game-state switch
// calls StartBattle after opening the HUD.
#pragma once

#include "core/EnumNames.h"
#include "core/Singleton.h"

namespace winery {

enum class BattleState { Wait = 0, Game = 1, Pause = 2, WaitRevive = 3, GameOver = 4 };

class BattleMgr : public Singleton<BattleMgr> {
public:
    // Makes the truck and train controllers from their pooled templates and initialises them.
    void Init();
    // Play starts: the player, the trucks, the winery views, then the offline-earnings return.
    void StartBattle();
    void InitMsg() {}
    void Clear() {}
    void ClearMsg() {}

    BattleState state = BattleState::Wait;
};

}  // namespace winery

WINERY_ENUM_NAMES(winery::BattleState, {winery::BattleState::Wait, "Wait"}, {winery::BattleState::Game, "Game"},
                  {winery::BattleState::Pause, "Pause"}, {winery::BattleState::WaitRevive, "WaitRevive"},
                  {winery::BattleState::GameOver, "GameOver"});
