/*
 * Carries a boost offer from the tap to its outcome. OpenWindow stores the boost, Refresh derives
 * the texts and the ad type from it before the window shows, and the ad button passes that type to
 * AdManager. A finished video leads to Use(true), the close button to Use(false) if the offer
 * still stands.
 */
#include "rewards/ADUpWindow.h"

#include "core/TimeMgr.h"
#include "ui/HintLabel.h"

#include "core/Util.h"
#include "engine/scene/ComponentRegistry.h"
#include "rewards/AdManager.h"
#include "rewards/AdVideoWindow.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(ADUpWindow);

void ADUpWindow::OpenWindow(ADUpInfo* _info) {
    // Stored before opening, because OnPreOpen already reads it through Refresh.
    adUpInfo = _info;
    if (adUpInfo) WindowMgr::Instance().OpenWindow<ADUpWindow>();
}

void ADUpWindow::InitCtrl() {
    btnClose = Util::GetChildControl<engine::Button>(this, "Root/bg/Btn_closed");
    btnAD = Util::GetChildControl<engine::Button>(this, "Root/bg/Btn_ADS");
    imgIcon = Util::GetChildControl<engine::Image>(this, "Root/bg/imgIcon");
    txtTitle = Util::GetChildControl<engine::Text>(this, "Root/bg/txtTitle");
    txtDesc = Util::GetChildControl<engine::Text>(this, "Root/bg/txtDesc");
}

void ADUpWindow::OnPreOpen() {
    Refresh();
}

void ADUpWindow::InitMsg() {
    if (btnClose) btnClose->AddListener(engine::ClickCallback(this, &ADUpWindow::OnCloseClick));
    if (btnAD) btnAD->AddListener(engine::ClickCallback(this, &ADUpWindow::OnADClick));
}

void ADUpWindow::ClearMsg() {
    if (btnClose) btnClose->RemoveListener(engine::ClickCallback(this, &ADUpWindow::OnCloseClick));
    if (btnAD) btnAD->RemoveListener(engine::ClickCallback(this, &ADUpWindow::OnADClick));
}

void ADUpWindow::Refresh() {
    if (!adUpInfo) return;
    // Stays null for a type outside the three cases; the return below then leaves the earlier
    // texts and adType in place.
    const char* icon = nullptr;
    switch (adUpInfo->type) {
        case ADUpType::MachineUp:
            icon = "Icon_car02";
            adType = ADType::MachineUp;
            break;
        case ADUpType::TruckUp:
            icon = "Icon_car03";
            adType = ADType::TruckUp;
            break;
        case ADUpType::ForkliftUp:
            icon = "Icon_car04";
            adType = ADType::ForkliftUp;
            break;
    }
    if (!icon) return;
    Util::SetSprite(imgIcon, icon, "UI");
    // The two arguments put the colour around "speed X2" only.
    Util::SetText(txtDesc, "Get the working {0}speed X2{1}", "<color=#06D900>", "</color>");
    // How long the boost lasts, beside the offer's words.
    if (txtDesc)
        if (engine::GameObject* bg =
                txtDesc->transform().Parent() ? txtDesc->transform().Parent()->gameObject() : nullptr)
            if (engine::Text* hint = HintLabel(bg, "txtDuration", -150))
                hint->SetText("for " + TimeMgr::GetCountdownText(static_cast<double>(adUpInfo->useTime)) +
                              " after a short video");
}

void ADUpWindow::OnCloseClick() {
    // Declines only a standing offer. Use(false) on a running boost would zero its timer and its
    // saved end without sending the ADUpUse message that ends it.
    if (adUpInfo && adUpInfo->state == ADUpState::Show) adUpInfo->Use(false);
    WindowMgr::Instance().CloseWindow<ADUpWindow>();
}

void ADUpWindow::OnADClick() {
    // The callback keeps its own pointer, since adUpInfo may refer to another boost, or none, by
    // the time the video ends.
    ADUpInfo* offered = adUpInfo;
    if (!offered) return;
    AdManager::Instance().ShowRewardAD(
        adType,
        [this, offered] {
            // The video was watched to its end: the boost starts whatever happened to this
            // window meanwhile (closed, or the offer declined by closing it); only a boost
            // that is already running is not started again.
            if (offered->state == ADUpState::InUse) return;
            // SuccessAD works on adUpInfo, so it is pointed back at the boost the video was
            // watched for.
            adUpInfo = offered;
            SuccessAD();
        },
        AdVideoWindow::DefaultRewardText(adType));
}

void ADUpWindow::SuccessAD() {
    // Needs adUpInfo to be set. Use(true) restarts the timer, saves the end moment and sends the
    // messages that swap the HUD button for the countdown. The window is then closed directly, not
    // through OnCloseClick, so nothing is declined.
    adUpInfo->Use(true);
    WindowMgr::Instance().CloseWindow<ADUpWindow>();
}

}  // namespace winery
