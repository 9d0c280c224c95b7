/*
 * Runs the loading screen on frame time. Each opening resets the clock and flags, empties the bar
 * and picks a tip; Update then adds frame time, redraws the bar and, once the shortest stay is
 * over and start-up is done, switches the game state. The progress message is subscribed to, but
 * its handler ignores the payload.
 */
#include "screens/LoadingWindow.h"

#include <algorithm>

#include "core/GameStateMgr.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "core/Util.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(LoadingWindow);

const std::vector<std::string>& LoadingWindow::Tips() {
    static const std::vector<std::string> tips = {
        "Tip: tap a worker, a truck or a forklift to speed it up for a moment.",
        "Tip: an arrow over a building means its upgrade sheet has a level you can buy.",
        "Tip: vines keep ripening while the game is closed.",
        "Tip: pinch or scroll to zoom; drag to look around the estate.",
        "Tip: a higher wine price makes every barrel sold worth more.",
    };
    return tips;
}

// With a limit of 3, 1.5 seconds gives 0.5. At 2.9 seconds the share is about 0.97, but it is held
// at 0.9 until `started` is true. A limit of zero or less counts as a full share, which avoids
// dividing by zero.
float LoadingWindow::Progress(float seconds, float limit, bool started) {
    const float share = limit > 0 ? std::clamp(seconds / limit, 0.0f, 1.0f) : 1.0f;
    return started ? share : std::min(share, 0.9f);
}

void LoadingWindow::InitCtrl() {
    imgFill = Util::GetChildControl<engine::Image>(this, "Root/Bar/Fill");
    txtTip = Util::GetChildControl<engine::Text>(this, "Root/txtTip");
}

void LoadingWindow::OnPreOpen() {
    curTime = 0;
    complete = false;
    outTime = false;
    if (imgFill) imgFill->SetFillAmount(0.0f);
    // Chosen by the clock, not the game's random generator, whose sequence stays the game's.
    const auto at = static_cast<std::size_t>(std::max<std::int64_t>(0, TimeMgr::GetTimeStamp(true)));
    if (txtTip) txtTip->SetText(Tips()[at % Tips().size()]);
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
    const bool started = GameStateMgr::StartupDone();
    if (imgFill) imgFill->SetFillAmount(Progress(curTime, limitTime, started));
    // Both conditions must hold, in whichever order they come true. `complete` keeps later frames
    // from switching the state again while the window is still open.
    if (curTime >= limitTime && started && !complete) {
        engine::Log::Info("LoadingComplete");
        complete = true;
        outTime = true;
        GameStateMgr::Instance().SwitchState(GameState::Battle);
    }
}

}  // namespace winery
