/*
 * Shows one of two countdowns above the press and lets the player end a breakdown with a video.
 * DestoryTime and FixTime raise their tip with the first message and then rewrite its label, while
 * Update takes the overflow tip down when the countdown was called off. The overflow tip goes
 * first: FixTime shows nothing until the group view has hidden it, a second after the breakdown.
 */
#include "winery/MachineGroupUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/EnumNames.h"
#include "core/Util.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "sdk/Analytics.h"
#include "winery/MachineGroup.h"
#include "winery/MachineGroupView.h"
#include "winery/RewardQueries.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(MachineGroupUI);

void MachineGroupUI::Init(MachineGroupView* view) {
    groupView = view;
    destoryTip = Util::GetChildControl<engine::GameObject>(this, "Canvas/Bad_tip");
    tipModel = Util::GetChildControl<engine::GameObject>(this, "M3_boxtip02");
    txtDestoryTime = Util::GetChildControl<engine::Text>(this, "Canvas/Bad_tip/Text (1)");
    fixTip = Util::GetChildControl<engine::GameObject>(this, "Canvas/Bad_tip2");
    txtFixTime = Util::GetChildControl<engine::Text>(this, "Canvas/Bad_tip2/Text (1)");
    btnFix = Util::GetChildControl<engine::Button>(this, "Canvas/Bad_tip2/Btn");
    if (btnFix) {
        // Removing first keeps a repeated Init from leaving two listeners, which would ask for two
        // videos on one click.
        btnFix->RemoveListener(engine::ClickCallback(this, &MachineGroupUI::OnFixClick));
        btnFix->AddListener(engine::ClickCallback(this, &MachineGroupUI::OnFixClick));
    }
    ShowDestoryTip(false);
    ShowFixTip(false);
}

void MachineGroupUI::OnFixClick() {
    // The reward arrives later, when this component may be gone; the weak reference then gives
    // null and nothing happens.
    const engine::WeakRef<MachineGroupUI> self(this);
    RewardQueries::ShowRewardAD(ADType::FixMachine, [self] {
        if (MachineGroupUI* ui = self.Get()) ui->SuccessAD();
    });
}

void MachineGroupUI::SuccessAD() {
    MachineGroup* group = groupView ? groupView->m_group : nullptr;
    // A reward that arrives after the countdown already repaired the machine must not send a
    // second repair.
    if (group && group->isDestory) group->FixMachine();
}

void MachineGroupUI::ShowDestoryTip(bool show) {
    if (destoryTip) destoryTip->SetActive(show);
    if (tipModel) tipModel->SetActive(show);
}

void MachineGroupUI::ShowFixTip(bool show) {
    if (fixTip) fixTip->SetActive(show);
}

std::string MachineGroupUI::RemainText(float elapsed, float total) {
    // Part seconds are cut off: 12.4 of 60 leaves 47.6, shown as 00:00:47. An elapsed time past
    // the total gives zero.
    const double left = std::max(0.0, std::trunc(static_cast<double>(total) - static_cast<double>(elapsed)));
    const long long s = static_cast<long long>(left);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
    return buf;
}

void MachineGroupUI::DestoryTime(float elapsed, float total) {
    if (destoryTip && !destoryTip->ActiveSelf()) ShowDestoryTip(true);
    if (txtDestoryTime) txtDestoryTime->SetText(RemainText(elapsed, total));
}

void MachineGroupUI::Update() {
    const MachineGroup* group = groupView ? groupView->m_group : nullptr;
    // A breakdown also sets destoryTime to 0, so isDestory is tested too.
    if (group && destoryTip && destoryTip->ActiveSelf() && !group->isDestory && group->destoryTime == 0)
        ShowDestoryTip(false);
}

void MachineGroupUI::FixTime(float elapsed, float total) {
    if (destoryTip && destoryTip->ActiveSelf()) return;
    if (fixTip && !fixTip->ActiveSelf()) {
        ShowFixTip(true);
        // Sent when the tip changes from hidden to shown, not with every countdown message.
        sdk::Analytics::DesignEvent("ad_" + EnumName(ADType::FixMachine) + "_BtnDisplay");
    }
    if (txtFixTime) txtFixTime->SetText(RemainText(elapsed, total));
}

}  // namespace winery
