// The start of play: at start-up it makes the truck road's and the train's controllers,
// and when the game state becomes Battle it starts play in a fixed order: the chain here,
// then what the composition root installed as the systems' start (the tutorial decides
// whether to run, offline earnings learn that the player is back; both live in layers
// above). Launch calls Init; the battle state's view calls StartBattle after opening the HUD.
#pragma once

#include "core/EnumNames.h"
#include "core/Singleton.h"

namespace winery {

enum class BattleState { Wait = 0, Game = 1, Pause = 2, WaitRevive = 3, GameOver = 4 };

class BattleMgr : public Singleton<BattleMgr> {
public:
    // Makes the truck and train controllers from their pooled templates and initialises them.
    void Init();
    // Play starts: the player, the trucks, the winery views, then the systems' start.
    void StartBattle();
    // What the systems above the chain do when play starts; installed once by the app.
    using SystemsStart = void (*)();
    static void SetSystemsStart(SystemsStart start) { s_systemsStart = start; }

    BattleState state = BattleState::Wait;

private:
    static inline SystemsStart s_systemsStart = nullptr;
};

}  // namespace winery

WINERY_ENUM_NAMES(winery::BattleState, {winery::BattleState::Wait, "Wait"}, {winery::BattleState::Game, "Game"},
                  {winery::BattleState::Pause, "Pause"}, {winery::BattleState::WaitRevive, "WaitRevive"},
                  {winery::BattleState::GameOver, "GameOver"});
