#include "core/GameStateMgr.h"

#include "engine/log/Log.h"
#include "progression/GuideWindow.h"
#include "progression/TutorialMgr.h"
#include "screens/BattleWindow.h"
#include "screens/LoadingWindow.h"
#include "screens/MainWindow.h"
#include "ui/WindowMgr.h"
#include "vineyard/BattleMgr.h"

namespace winery {

void GameStateMgr::SwitchState(GameState state) {
    if (state == curState) engine::Log::Error("The Same State, Please Check Code");
    preState = curState;
    curState = state;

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

}  // namespace winery
