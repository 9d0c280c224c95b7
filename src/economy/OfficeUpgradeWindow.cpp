#include "economy/OfficeUpgradeWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "core/TutorialQueries.h"
#include "refdata/RefOffice.h"
#include "winery/OfficeGroup.h"
#include "winery/OfficeMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(OfficeUpgradeWindow);

namespace {

UpgradeDescArg DescArg(OfficeDataType type) {
    switch (type) {
        case OfficeDataType::WinePrice:
            return UpgradeDescArg::Whole;
        case OfficeDataType::TruckCapacity:
            return UpgradeDescArg::Whole;
        case OfficeDataType::TruckSpeed:
            return UpgradeDescArg::Percent;
        default:
            return UpgradeDescArg::None;
    }
}

}  // namespace

void OfficeUpgradeView::Init(engine::GameObject* row) {
    UpgradeView::Init(row);
}

void OfficeUpgradeView::SetData(OfficeData* stat) {
    data = stat;
    if (go) go->SetActive(true);
    if (data && data->refOffice) Util::SetSprite(imgIcon, data->refOffice->IconStr, "UI");
}

void OfficeUpgradeView::OnUpgradeClick() {
    if (!data) return;
    const bool isFree = data->IsTutorial();
    if (!(isFree || data->CanUpgrade()) || data->IsMax()) return;
    if (auto* window = OfficeUpgradeWindow::Instance()) window->Upgrade();
    data->LvUp(isFree);
}

void OfficeUpgradeView::Refresh() {
    if (!data) return;
    const bool canBuy = data->CanUpgrade() || data->IsTutorial();
    const int max = data->refOffice ? data->refOffice->MaxLv : 0;
    const std::string desc = data->refOffice ? data->refOffice->Desc : std::string();
    ShowStat(data->Lv(), max, canBuy, data->IsMax(), desc, DescArg(data->Type()), data->GetValue(), data->GetCost());
}

void OfficeUpgradeWindow::InitCtrl() {
    BaseUpgradeWindow::InitCtrl();
}

void OfficeUpgradeWindow::OnPreOpen() {
    BaseUpgradeWindow::OnPreOpen();
}

void OfficeUpgradeWindow::OnOpen() {
    BaseUpgradeWindow::OnOpen();
}

void OfficeUpgradeWindow::OnPreClose() {
    BaseUpgradeWindow::OnPreClose();
}

void OfficeUpgradeWindow::OnClose() {
    BaseUpgradeWindow::OnClose();
    if (TutorialQueries::baseTutorialState == BaseTutorialState::UpgradeOffice)
        TutorialQueries::NextHint();
    if (hasUpgrade) Send::SendMsg(SendType::TruckUpgradeEffect);
}

void OfficeUpgradeWindow::InitMsg() {
    BaseUpgradeWindow::InitMsg();
    Send::RegisterMsg(SendType::TruckUpgrade, BroadcastCallBack(this, &OfficeUpgradeWindow::OnOwnerUpgrade));
}

void OfficeUpgradeWindow::ClearMsg() {
    BaseUpgradeWindow::ClearMsg();
    Send::UnregisterMsg(SendType::TruckUpgrade, BroadcastCallBack(this, &OfficeUpgradeWindow::OnOwnerUpgrade));
}

void OfficeUpgradeWindow::OnCloseClick() {
    BaseUpgradeWindow::OnCloseClick();
}

void OfficeUpgradeWindow::RefreshList() {
    m_group = OfficeMgr::Instance()->GetOfficeGroup(0);
    if (m_group) BindRows<OfficeUpgradeView>(m_group->dataDic);
    BaseUpgradeWindow::RefreshList();
}

void OfficeUpgradeWindow::RefreshTutorial() {
    if (TutorialQueries::baseTutorialState != BaseTutorialState::UpgradeOffice) return;
    PointFinger<OfficeUpgradeView>([](const OfficeData& d) { return d.Type() == OfficeDataType::WinePrice; });
}

void OfficeUpgradeWindow::OnOwnerUpgrade(Payload& payload) {
    (void)payload;
    RefreshList();
}

}  // namespace winery
