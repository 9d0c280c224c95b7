// Holds the current game state; every switch closes the windows of groups 0 to 4 and
// opens the window of the new state (the battle state also starts the battle).
#pragma once

#include "core/GameState.h"
#include "core/Singleton.h"

namespace winery {

class GameStateMgr : public Singleton<GameStateMgr> {
public:
    GameState curState = GameState::None;

    void Init() {}
    void Clear() {}
    // Switches to `state`, closing and opening windows; a switch to the current state is
    // logged as an error and performed again in full.
    void SwitchState(GameState state);
    GameState PreState() const { return preState; }

private:
    GameState preState = GameState::None;
};

}  // namespace winery
