#include "screens/LoadingWindow.h"

#include "core/GameStateMgr.h"
#include "core/Send.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(LoadingWindow);

void LoadingWindow::OnPreOpen() {
    curTime = 0;
    complete = false;
    outTime = false;
}

void LoadingWindow::InitMsg() {
    Send::RegisterMsg(SendType::LoadingProgress, BroadcastCallBack(this, &LoadingWindow::OnLoadingProgress));
}

void LoadingWindow::ClearMsg() {
    Send::UnregisterMsg(SendType::LoadingProgress, BroadcastCallBack(this, &LoadingWindow::OnLoadingProgress));
}

void LoadingWindow::OnLoadingProgress(Payload& payload) {
    (void)payload;
}

void LoadingWindow::Update() {
    // Still drawn while its close animation runs; the hand-over belongs to the open screen.
    if (!hasOpen) return;
    curTime += engine::Time::DeltaTime();
    if (curTime >= limitTime && GameStateMgr::StartupDone() && !complete) {
        engine::Log::Info("LoadingComplete");
        complete = true;
        outTime = true;
        GameStateMgr::Instance().SwitchState(GameState::Battle);
    }
}

}  // namespace winery
