#include "screens/BattleWindow.h"

#include "core/AcNumMgr.h"
#include "core/Send.h"
#include "core/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/CurrencyType.h"
#include "engine/scene/ComponentRegistry.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(BattleWindow);

void BattleWindow::InitCtrl() {
    etCtrl = Util::GetChildControl<engine::EventTrigger>(this, "Root/etCtrl");
    rootTr = Util::GetChildControl<engine::GameObject>(this, "Root");
    imgMoney = Util::GetChildControl<engine::Image>(this, "Root/Money/Icon");
    txtMoney = Util::GetChildControl<engine::Text>(this, "Root/Money/Text");
    adUpPanelRoot = Util::GetChildControl<engine::GameObject>(this, "Root/AD_Up");
    btnDoubleRV = Util::GetChildControl<engine::Button>(this, "Root/btnDoubleRV");
    // The ad-boost panel (ADUpPanel) is attached to adUpPanelRoot here, if missing, and its
    // InitCtrl called, once the ad boosts exist; InitMsg and ClearMsg forward to it first.
}

void BattleWindow::OnPreOpen() {
    Refresh();
}

void BattleWindow::InitMsg() {
    Util::AddListener(etCtrl, engine::PointerEventKind::Drag, engine::PointerCallback(this, &BattleWindow::OnDrag));
    Util::AddListener(etCtrl, engine::PointerEventKind::PointerUp,
                      engine::PointerCallback(this, &BattleWindow::OnPointUp));
    Util::AddListener(etCtrl, engine::PointerEventKind::PointerDown,
                      engine::PointerCallback(this, &BattleWindow::OnPointDown));
    if (btnDoubleRV) btnDoubleRV->AddListener(engine::ClickCallback(this, &BattleWindow::OnDoubleRVClick));
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, &BattleWindow::GoldChange));
    Send::RegisterMsg(SendType::ShowFlyCoin, BroadcastCallBack(this, &BattleWindow::ShowFlyCoin));
}

void BattleWindow::ClearMsg() {
    Util::RemoveListener(etCtrl, engine::PointerEventKind::Drag, engine::PointerCallback(this, &BattleWindow::OnDrag));
    Util::RemoveListener(etCtrl, engine::PointerEventKind::PointerUp,
                         engine::PointerCallback(this, &BattleWindow::OnPointUp));
    Util::RemoveListener(etCtrl, engine::PointerEventKind::PointerDown,
                         engine::PointerCallback(this, &BattleWindow::OnPointDown));
    if (btnDoubleRV) btnDoubleRV->RemoveListener(engine::ClickCallback(this, &BattleWindow::OnDoubleRVClick));
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(this, &BattleWindow::GoldChange));
    Send::UnregisterMsg(SendType::ShowFlyCoin, BroadcastCallBack(this, &BattleWindow::ShowFlyCoin));
}

void BattleWindow::Refresh() {
    if (!txtMoney) return;
    txtMoney->SetText(AcNumMgr::ACNum(CurrencyMgr::Instance().Gold(), false, CASH_UNIT_COUNT));
}

void BattleWindow::GoldChange(Payload& payload) {
    (void)payload;
    Refresh();
}

engine::Vec3 BattleWindow::FlyCoinTarget(const Payload& payload) const {
    const auto type = payload.at(0).As<CurrencyType>();
    if (type == CurrencyType::Cash && imgMoney) return imgMoney->transform().Position();
    return {0, 0, 0};
}

void BattleWindow::ShowFlyCoin(Payload& payload) {
    const engine::Vec3 end = FlyCoinTarget(payload);
    const auto start = payload.at(1).As<engine::Vec3>();
    const int count = payload.at(2).As<int>();
    // The coin burst starts here once the coin effect exists:
    // GainCoinCtrl::ShowFlyEffect(0, start, end, count, "Icon_gold").
    (void)end;
    (void)start;
    (void)count;
}

void BattleWindow::OnDoubleRVClick() {
    WindowMgr::Instance().OpenWindow("DoubleRVWindow");
}

void BattleWindow::OnPointDown(const engine::PointerEventData& eventData) {
    Send::SendMsg(SendType::CtrlDown, {eventData.position});
}

void BattleWindow::OnDrag(const engine::PointerEventData& eventData) {
    Send::SendMsg(SendType::CtrlDrag, {eventData.position});
}

void BattleWindow::OnPointUp(const engine::PointerEventData& eventData) {
    Send::SendMsg(SendType::CtrlUp, {eventData.position});
}

}  // namespace winery
