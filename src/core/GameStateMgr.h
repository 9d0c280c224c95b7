// Holds the current game state. Every switch records the state and hands it to the state
// view the composition root installs (app/StateWindows.cpp: close the windows of groups 0
// to 4 and open the new state's window; the battle state also starts the battle), because
// the windows and the battle live in layers above this one.
#pragma once

#include "core/GameState.h"
#include "core/Singleton.h"

namespace winery {

class GameStateMgr : public Singleton<GameStateMgr> {
public:
    // What a switch shows; installed once by the composition root.
    using StateView = void (*)(GameState state);
    // Whether start-up has initialised every manager; installed once by the composition root.
    using StartupQuery = bool (*)();

    GameState curState = GameState::None;

    void Init() {}
    void Clear() {}
    // Switches to `state`, closing and opening windows; a switch to the current state is
    // logged as an error and performed again in full.
    void SwitchState(GameState state);
    GameState PreState() const { return preState; }
    // True once the start-up sequence has initialised every manager (the loading screen
    // waits for it).
    static bool StartupDone() { return s_startupDone && s_startupDone(); }

    static void SetStateView(StateView view) { s_view = view; }
    static void SetStartupQuery(StartupQuery query) { s_startupDone = query; }

private:
    GameState preState = GameState::None;
    static inline StateView s_view = nullptr;
    static inline StartupQuery s_startupDone = nullptr;
};

}  // namespace winery
