// What each game state shows, installed into GameStateMgr: every switch closes the windows
// of groups 0 to 4 and opens the new state's window; the battle state opens the guide
// (while the base tutorial runs) or the HUD and then starts play (BattleMgr). Also installs
// what the systems do at the start of play (the tutorial decides whether to run, offline
// earnings learn that the player is back) and answers the loading screen's "has start-up
// finished".
#include "app/Launch.h"
#include "core/GameStateMgr.h"
#include "engine/log/Log.h"
#include "progression/GuideWindow.h"
#include "progression/TutorialMgr.h"
#include "rewards/OfflineMgr.h"
#include "screens/BattleWindow.h"
#include "screens/LoadingWindow.h"
#include "screens/MainWindow.h"
#include "ui/WindowMgr.h"
#include "vineyard/BattleMgr.h"

namespace winery {

namespace {

void SystemsStart() {
    TutorialMgr::Instance().StartBattle();
    OfflineMgr::Instance().OnPause(false);
}

void ShowState(GameState state) {
    WindowMgr& windows = WindowMgr::Instance();
    for (int group = 0; group < static_cast<int>(EnumCount<GameState>()); ++group) windows.CloseGroupWindow(group);

    switch (state) {
        case GameState::None: break;
        case GameState::Loading: windows.OpenWindow<LoadingWindow>(); break;
        case GameState::Main: windows.OpenWindow<MainWindow>(); break;
        case GameState::Battle:
            // The guide window opens instead while the base tutorial runs.
            if (TutorialMgr::InBaseTutorial())
                windows.OpenWindow<GuideWindow>();
            else
                windows.OpenWindow<BattleWindow>();
            BattleMgr::Instance().StartBattle();
            break;
        default: engine::Log::Error("Undefined:" + EnumName(state)); break;
    }
}

bool StartupDone() {
    const Launch* launch = Launch::Existing();
    return launch && launch->init;
}

const bool g_stateWindows = (GameStateMgr::SetStateView(&ShowState), GameStateMgr::SetStartupQuery(&StartupDone),
                                  BattleMgr::SetSystemsStart(&SystemsStart), true);

}  // namespace

}  // namespace winery
