#include "economy/GrapeUpgradeWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "core/TutorialQueries.h"
#include "refdata/RefGrape.h"
#include "vineyard/GrapeField.h"
#include "vineyard/GrapeMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(GrapeUpgradeWindow);

namespace {

UpgradeDescArg DescArg(GrapeDataType type) {
    switch (type) {
        case GrapeDataType::WorkerCapacity:
            return UpgradeDescArg::Whole;
        case GrapeDataType::WorkerSpeed:
            return UpgradeDescArg::Percent;
        default:
            return UpgradeDescArg::None;
    }
}

}  // namespace

void GrapeUpgradeView::Init(engine::GameObject* row) {
    UpgradeView::Init(row);
}

void GrapeUpgradeView::SetData(GrapeData* stat) {
    data = stat;
    if (go) go->SetActive(true);
    if (data && data->refGrape) Util::SetSprite(imgIcon, data->refGrape->IconStr, "UI");
}

void GrapeUpgradeView::OnUpgradeClick() {
    if (!data) return;
    const bool isFree = data->IsTutorial();
    if (!(isFree || data->CanUpgrade()) || data->IsMax()) return;
    if (auto* window = GrapeUpgradeWindow::Instance()) window->Upgrade();
    data->LvUp(isFree);
}

void GrapeUpgradeView::Refresh() {
    if (!data) return;
    const bool canBuy = data->CanUpgrade() || data->IsTutorial();
    const int max = data->refGrape ? data->refGrape->MaxLv : 0;
    const std::string desc = data->refGrape ? data->refGrape->Desc : std::string();
    ShowStat(data->Lv(), max, canBuy, data->IsMax(), desc, DescArg(data->Type()), data->GetValue(), data->GetCost());
}

void GrapeUpgradeWindow::InitCtrl() {
    BaseUpgradeWindow::InitCtrl();
}

void GrapeUpgradeWindow::OnPreOpen() {
    BaseUpgradeWindow::OnPreOpen();
}

void GrapeUpgradeWindow::OnOpen() {
    BaseUpgradeWindow::OnOpen();
}

void GrapeUpgradeWindow::OnPreClose() {
    BaseUpgradeWindow::OnPreClose();
}

void GrapeUpgradeWindow::OnClose() {
    BaseUpgradeWindow::OnClose();
    if (TutorialQueries::baseTutorialState == BaseTutorialState::UpgradeGrape)
        TutorialQueries::NextHint();
    if (hasUpgrade) Send::SendMsg(SendType::GrapeUpgradeEffect);
}

void GrapeUpgradeWindow::InitMsg() {
    BaseUpgradeWindow::InitMsg();
    Send::RegisterMsg(SendType::GrapeUpgrade, BroadcastCallBack(this, &GrapeUpgradeWindow::OnOwnerUpgrade));
}

void GrapeUpgradeWindow::ClearMsg() {
    BaseUpgradeWindow::ClearMsg();
    Send::UnregisterMsg(SendType::GrapeUpgrade, BroadcastCallBack(this, &GrapeUpgradeWindow::OnOwnerUpgrade));
}

void GrapeUpgradeWindow::OnCloseClick() {
    BaseUpgradeWindow::OnCloseClick();
}

void GrapeUpgradeWindow::RefreshList() {
    grapeField = GrapeMgr::Instance()->GetGrapeField(0);
    if (grapeField) BindRows<GrapeUpgradeView>(grapeField->dataDic);
    BaseUpgradeWindow::RefreshList();
}

void GrapeUpgradeWindow::RefreshTutorial() {
    if (TutorialQueries::baseTutorialState != BaseTutorialState::UpgradeGrape) return;
    PointFinger<GrapeUpgradeView>([](const GrapeData& d) { return d.Type() == GrapeDataType::WorkerSpeed; });
}

void GrapeUpgradeWindow::OnOwnerUpgrade(Payload& payload) {
    (void)payload;
    RefreshList();
}

}  // namespace winery
