/*
 * Counts how long an open tip has been shown and starts its closing when the time is up. Each
 * Update adds to `curTime`; once it reaches `closeTime`, the closing animation, the shrink and the
 * `Delay` routine begin together, and the routine closes the window through WindowMgr. `coDelay`
 * marks that phase: while its routine runs, the countdown stands still.
 */
#include "ui/MsgTipWindow.h"

#include "core/CoDelegator.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(MsgTipWindow);

void MsgTipWindow::InitCtrl() {
    txtTitle = Util::GetChildControl<engine::Text>(this, "imgBG/txtTitle");
    btnClose = Util::GetChildControl<engine::Button>(this, "btnClose");
    BG = Util::GetChildControl<engine::GameObject>(this, "imgBG");
    m_anim = Util::GetChildControl<engine::Animator>(this, "imgBG");
}

void MsgTipWindow::OnPreOpen() {
    curTime = 0;
    // Killed before the scale is set back, because a tween still running would go on shrinking the
    // panel.
    m_closeTween.Kill();
    if (BG) BG->transform().SetLocalScale(engine::Vec3::One());
    // A close routine left over from an earlier showing must not close this one; stopping
    // it only in OnOpen would let it fire during an open animation.
    StopDelay();
}

void MsgTipWindow::OnOpen() {
    if (m_anim) m_anim->Rebind();
    StopDelay();
}

void MsgTipWindow::InitMsg() {
    if (btnClose) btnClose->AddListener(engine::ClickCallback(this, &MsgTipWindow::OnCloseClick));
}

void MsgTipWindow::ClearMsg() {
    if (btnClose) btnClose->RemoveListener(engine::ClickCallback(this, &MsgTipWindow::OnCloseClick));
}

void MsgTipWindow::OnCloseClick() {
    // A tap only uses up the remaining time, so both ways of closing share the path in Update.
    if (!Closing()) curTime = closeTime;
}

bool MsgTipWindow::Closing() const {
    CoDelegator* host = CoDelegator::Existing();
    // A handle alone is not enough: the runner must also report it as running, so a finished or
    // dropped routine does not block the countdown.
    return coDelay && host && host->Runner().IsRunning(coDelay);
}

void MsgTipWindow::StopDelay() {
    if (coDelay) CoDelegator::StopCoroutineEx(coDelay);
    coDelay = {};
}

void MsgTipWindow::Update() {
    if (!hasOpen || Closing()) return;
    curTime += engine::Time::DeltaTime();
    // With the default 1.5 seconds and CLOSE_DELAY 0.5, an untouched tip closes about 2 seconds
    // after counting begins.
    if (curTime >= closeTime) {
        curTime = 0;
        if (m_anim) m_anim->SetTrigger("Close");
        // The panel shrinks and fades while the closing clip plays.
        if (BG) m_closeTween = engine::Tweens::Scale(BG->transform(), engine::Vec3{0.85f, 0.85f, 1.0f},
                                                    static_cast<float>(CLOSE_DELAY));
        coDelay = CoDelegator::Coroutine(Delay(), "MsgTipWindow.Delay");
    }
}

engine::Routine MsgTipWindow::Delay() {
    co_await engine::WaitSeconds{CLOSE_DELAY};
    // Emptied before the close, so a StopDelay reached from here on does not try to stop the
    // routine that is executing.
    coDelay = {};
    WindowMgr::Instance().CloseWindow<MsgTipWindow>();
}

}  // namespace winery
