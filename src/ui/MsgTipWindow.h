// The short tip: a one-line message that shows for `closeTime` seconds (or until its close
// button), plays its closing animation and closes itself half a second later. Anyone
// shows one with MsgTipWindow::Instance()->ShowTip(...), e.g. the ad service's "AD not ready".
#pragma once

#include <string_view>

#include "core/Util.h"
#include "engine/anim/Animator.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "ui/BaseWindowWrapper.h"
#include "ui/WindowMgr.h"

namespace winery {

class MsgTipWindow : public BaseWindowWrapper<MsgTipWindow> {
public:
    // Seconds of the closing animation before the tip closes.
    static constexpr double CLOSE_DELAY = 0.5;

    engine::Text* txtTitle = nullptr;
    engine::Button* btnClose = nullptr;
    // Seconds the tip has been shown.
    float curTime = 0;
    // Seconds before the tip closes by itself.
    float closeTime = 1.5f;
    engine::GameObject* BG = nullptr;
    // The closing animation's animator on "imgBG" (trigger "Close").
    engine::Animator* m_anim = nullptr;
    // Not used.
    engine::TweenHandle tweener;
    // The running close routine; empty when none.
    engine::RoutineHandle coDelay;

    // Shows `titleStr` with {0}, {1}, … replaced by `objs`, opening the tip if it is closed
    // (an open tip only changes its text and keeps its countdown).
    template <class... Args>
    void ShowTip(std::string_view titleStr, const Args&... objs) {
        Util::SetText(txtTitle, titleStr, objs...);
        WindowMgr::Instance().OpenWindow<MsgTipWindow>();
    }

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    // The close button: the next frame starts the closing (unless it has already begun).
    void OnCloseClick();
    // The close routine: waits CLOSE_DELAY seconds of game time, then closes the tip.
    engine::Routine Delay();
    // Whether the close routine is running.
    bool Closing() const;

protected:
    void Update() override;

private:
    void StopDelay();
    engine::TweenHandle m_closeTween;
};

}  // namespace winery
