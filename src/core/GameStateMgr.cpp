/*
 * Both states are recorded before the view runs, so a view reading the manager already sees the
 * new state.
 */
#include "core/GameStateMgr.h"

#include "engine/log/Log.h"

namespace winery {

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState) engine::Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;
    if (s_view) s_view(state);
}

}  // namespace winery
