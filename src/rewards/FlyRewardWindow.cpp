/*
 * Offers a cash amount in return for a video. OpenWindow takes the amount from ADUpMgr, fills in
 * the texts and opens the window; OnAdClick passes the shown amount to AdManager inside the
 * callback, and SuccessAD pays it. Closing by the button reports to ADUpMgr that the offer was not
 * taken. The amount is fixed at the click, so what happens to the window's fields during the video
 * does not change the payout.
 */
#include "rewards/FlyRewardWindow.h"

#include "ui/HintLabel.h"

#include "core/AcNumMgr.h"
#include "core/Send.h"
#include "core/Util.h"
#include "model/CurrencyType.h"
#include "model/CurrencyMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "rewards/ADUpMgr.h"
#include "rewards/AdManager.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(FlyRewardWindow);

void FlyRewardWindow::OpenWindow(FlyRewardType _type, double _reward) {
    (void)_reward;
    curRewardType = _type;
    // The amount shown comes from ADUpMgr; the one passed in by the caller is not used.
    reward = ADUpMgr::Instance().CountFlyReward();
    // Any other kind hides the amount and the video button, and leaves the title and adType as
    // they were.
    const bool coin = curRewardType == FlyRewardType::Coin;
    if (txtReward) txtReward->gameObject()->SetActive(coin);
    if (btnCollect) btnCollect->gameObject()->SetActive(coin);
    if (coin) {
        if (txtTitle) txtTitle->SetText("Free Cash");
        if (txtReward) txtReward->SetText(AcNumMgr::ACNum(reward, false, 3));
        adType = ADType::FlyCoin;
        if (engine::Text* hint = HintLabel(bg, "txtHowPaid", -170)) hint->SetText("A short video pays it");
    }
    WindowMgr::Instance().OpenWindow<FlyRewardWindow>();
}

void FlyRewardWindow::InitCtrl() {
    bg = Util::GetChildControl<engine::GameObject>(this, "Root/bg");
    btnClose = Util::GetChildControl<engine::Button>(this, "Root/bg/Btn_closed");
    txtTitle = Util::GetChildControl<engine::Text>(this, "Root/bg/Title");
    imgIcon = Util::GetChildControl<engine::Image>(this, "Root/bg/BG/imgIcon");
    txtReward = Util::GetChildControl<engine::Text>(this, "Root/bg/txtCount");
    btnCollect = Util::GetChildControl<engine::Button>(this, "Root/bg/Btn_ADS");
}

void FlyRewardWindow::OnPreOpen() {
    // Stops a pop-in still running from an earlier opening, which would work against the zero
    // scale set next.
    m_popIn.Kill();
    if (bg) Util::SetScale(bg->transform(), 0);
}

void FlyRewardWindow::OnOpen() {
    // Grows the panel from the zero scale set in OnPreOpen to full size in 0.3 s.
    if (bg) m_popIn = engine::Tweens::Scale(bg->transform(), 1.0f, 0.3f);
}

void FlyRewardWindow::InitMsg() {
    if (btnClose) btnClose->AddListener(engine::ClickCallback(this, &FlyRewardWindow::OnCloseClick));
    if (btnCollect) btnCollect->AddListener(engine::ClickCallback(this, &FlyRewardWindow::OnAdClick));
}

void FlyRewardWindow::ClearMsg() {
    if (btnClose) btnClose->RemoveListener(engine::ClickCallback(this, &FlyRewardWindow::OnCloseClick));
    if (btnCollect) btnCollect->RemoveListener(engine::ClickCallback(this, &FlyRewardWindow::OnAdClick));
}

void FlyRewardWindow::OnCloseClick() {
    // Declines the offer before the window closes; SuccessAD passes true instead.
    ADUpMgr::Instance().CollectFlyReward(false);
    WindowMgr::Instance().CloseWindow<FlyRewardWindow>();
}

void FlyRewardWindow::OnAdClick() {
    // Both are copied into the callback, because OpenWindow may overwrite the fields before the
    // video ends.
    const FlyRewardType type = curRewardType;
    const double promised = reward;
    AdManager::Instance().ShowRewardAD(
        adType, [this, type, promised] { SuccessAD(type, promised); },
        type == FlyRewardType::Coin ? "Free Cash " + AcNumMgr::ACNum(promised, false, 3) : "");
}

void FlyRewardWindow::SuccessAD(FlyRewardType type, double promised) {
    // The amount the video promised is paid once it ends, also when the window was closed
    // (and the helicopter sent away) while it played; the callback runs once per video.
    if (type == FlyRewardType::Coin) {
        ADUpMgr& mgr = ADUpMgr::Instance();
        // While the offer is still up, the manager settles it, so its own state is closed along
        // with the payment. Otherwise the coins are added directly.
        if (mgr.showFly) {
            // Set before collecting, so the manager works with the amount the player was shown
            // rather than a newer one.
            mgr.flyReward = promised;
            mgr.CollectFlyReward(true);
        } else {
            CurrencyMgr::Instance().AddCoin(promised);
        }
        Send::SendMsg(SendType::ShowFlyCoin, {CurrencyType::Cash, transform().Position(), 20});
    }
    // Runs for every kind of reward, also when the player has already closed the window.
    WindowMgr::Instance().CloseWindow<FlyRewardWindow>();
}

}  // namespace winery
