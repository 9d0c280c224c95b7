#include "economy/MachineUpgradeWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "core/TutorialQueries.h"
#include "refdata/RefMachine.h"
#include "winery/MachineGroup.h"
#include "winery/MachineMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(MachineUpgradeWindow);

namespace {

UpgradeDescArg DescArg(MachineDataType type) {
    switch (type) {
        case MachineDataType::StationCapacity:
            return UpgradeDescArg::Whole;
        case MachineDataType::ForkliftCapacity:
            return UpgradeDescArg::Whole;
        case MachineDataType::ProductSpeed:
            return UpgradeDescArg::Percent;
        case MachineDataType::ForkliftSpeed:
            return UpgradeDescArg::Percent;
        default:
            return UpgradeDescArg::None;
    }
}

}  // namespace

void MachineUpgradeView::Init(engine::GameObject* row) {
    UpgradeView::Init(row);
}

void MachineUpgradeView::SetData(MachineData* stat) {
    data = stat;
    if (go) go->SetActive(true);
    if (data && data->refMachine) Util::SetSprite(imgIcon, data->refMachine->IconStr, "UI");
}

void MachineUpgradeView::OnUpgradeClick() {
    if (!data) return;
    const bool isFree = data->IsTutorial();
    if (!(isFree || data->CanUpgrade()) || data->IsMax()) return;
    if (auto* window = MachineUpgradeWindow::Instance()) window->Upgrade();
    data->LvUp(isFree);
}

void MachineUpgradeView::Refresh() {
    if (!data) return;
    const bool canBuy = data->CanUpgrade() || data->IsTutorial();
    const int max = data->refMachine ? data->refMachine->MaxLv : 0;
    const std::string desc = data->refMachine ? data->refMachine->Desc : std::string();
    ShowStat(data->Lv(), max, canBuy, data->IsMax(), desc, DescArg(data->Type()), data->GetValue(), data->GetCost());
}

void MachineUpgradeWindow::InitCtrl() {
    BaseUpgradeWindow::InitCtrl();
}

void MachineUpgradeWindow::OnPreOpen() {
    BaseUpgradeWindow::OnPreOpen();
}

void MachineUpgradeWindow::OnOpen() {
    BaseUpgradeWindow::OnOpen();
}

void MachineUpgradeWindow::OnPreClose() {
    BaseUpgradeWindow::OnPreClose();
}

void MachineUpgradeWindow::OnClose() {
    BaseUpgradeWindow::OnClose();
    TutorialQueries::NextBaseTutorial(BaseTutorialState::UpgradeMachine);
    if (hasUpgrade) Send::SendMsg(SendType::MachineUpgradeEffect);
}

void MachineUpgradeWindow::InitMsg() {
    BaseUpgradeWindow::InitMsg();
    Send::RegisterMsg(SendType::MachineUpgrade, BroadcastCallBack(this, &MachineUpgradeWindow::OnOwnerUpgrade));
}

void MachineUpgradeWindow::ClearMsg() {
    BaseUpgradeWindow::ClearMsg();
    Send::UnregisterMsg(SendType::MachineUpgrade, BroadcastCallBack(this, &MachineUpgradeWindow::OnOwnerUpgrade));
}

void MachineUpgradeWindow::OnCloseClick() {
    BaseUpgradeWindow::OnCloseClick();
}

void MachineUpgradeWindow::RefreshList() {
    m_group = MachineMgr::Instance().GetMachineGroup(0);
    if (m_group) BindRows<MachineUpgradeView>(m_group->dataDic);
    BaseUpgradeWindow::RefreshList();
}

void MachineUpgradeWindow::RefreshTutorial() {
    if (TutorialQueries::baseTutorialState != BaseTutorialState::UpgradeMachine) return;
    PointFinger<MachineUpgradeView>([](const MachineData& d) { return d.Type() == MachineDataType::StationCapacity; });
}

void MachineUpgradeWindow::OnOwnerUpgrade(Payload& payload) {
    (void)payload;
    RefreshList();
}

}  // namespace winery
