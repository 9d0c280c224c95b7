#include "core/GameStateMgr.h"

#include "engine/log/Log.h"

namespace winery {

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState) engine::Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;

    // Window groups 0 to 4 close here and the new state's window opens once the window
    // framework exists.
    switch (state) {
        case GameState::None: break;
        case GameState::Loading: break;
        case GameState::Main: break;
        case GameState::Battle: break;
        default: engine::Log::Error("Undefined:" + EnumName(state)); break;
    }
}

}  // namespace winery
