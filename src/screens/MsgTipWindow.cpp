#include "screens/MsgTipWindow.h"

#include "core/CoDelegator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(MsgTipWindow);

void MsgTipWindow::InitCtrl() {
    txtTitle = Util::GetChildControl<engine::Text>(this, "imgBG/txtTitle");
    btnClose = Util::GetChildControl<engine::Button>(this, "btnClose");
    BG = Util::GetChildControl<engine::GameObject>(this, "imgBG");
    // The closing animation's animator on "imgBG" (trigger "Close") is bound here once the
    // engine has an animator.
}

void MsgTipWindow::OnPreOpen() {
    curTime = 0;
    // A close routine left over from an earlier showing must not close this one; stopping
    // it only in OnOpen would let it fire during an open animation.
    StopDelay();
}

void MsgTipWindow::OnOpen() {
    // The animator goes back to its default state here once the engine has one.
    StopDelay();
}

void MsgTipWindow::InitMsg() {
    if (btnClose) btnClose->AddListener(engine::ClickCallback(this, &MsgTipWindow::OnCloseClick));
}

void MsgTipWindow::ClearMsg() {
    if (btnClose) btnClose->RemoveListener(engine::ClickCallback(this, &MsgTipWindow::OnCloseClick));
}

void MsgTipWindow::OnCloseClick() {
    if (!Closing()) curTime = closeTime;
}

bool MsgTipWindow::Closing() const {
    CoDelegator* host = CoDelegator::Existing();
    return coDelay && host && host->Runner().IsRunning(coDelay);
}

void MsgTipWindow::StopDelay() {
    if (coDelay) CoDelegator::StopCoroutineEx(coDelay);
    coDelay = {};
}

void MsgTipWindow::Update() {
    if (!hasOpen || Closing()) return;
    curTime += engine::Time::DeltaTime();
    if (curTime >= closeTime) {
        curTime = 0;
        // The animator's "Close" trigger is set here once the engine has an animator.
        coDelay = CoDelegator::Coroutine(Delay(), "MsgTipWindow.Delay");
    }
}

engine::Routine MsgTipWindow::Delay() {
    co_await engine::WaitSeconds{CLOSE_DELAY};
    coDelay = {};
    WindowMgr::Instance().CloseWindow<MsgTipWindow>();
}

}  // namespace winery
