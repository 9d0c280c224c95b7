#include "rewards/OfflineWindow.h"

#include <cmath>

#include "core/AcNumMgr.h"
#include "core/EnumNames.h"
#include "core/Send.h"
#include "core/StringFormat.h"
#include "core/Util.h"
#include "model/CurrencyMgr.h"
#include "model/CurrencyType.h"
#include "engine/scene/ComponentRegistry.h"
#include "rewards/AdManager.h"
#include "rewards/OfflineMgr.h"
#include "sdk/Analytics.h"
#include "winery/MachineMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(OfflineWindow);

std::string OfflineWindow::OfflineTimeText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const std::int64_t hours = seconds / 3600;
    return "Offline : " + TwoDigitText(hours) + ":" + TwoDigitText(seconds / 60 % 60) + ":" +
           TwoDigitText(seconds % 60);
}

void OfflineWindow::OpenWindow(std::int64_t _offlineTime) {
    const double income = MachineMgr::HasInstance() ? MachineMgr::Instance().GetSecondIncome() : 0.0;
    reward = income * static_cast<double>(_offlineTime) * OfflineMgr::Instance().GetOffTimeRewardMul();
    // Also false for a reward that is not a number.
    if (!(reward > 0)) return;
    m_collected = false;
    if (txtCount) txtCount->SetText(AcNumMgr::ACNum(reward, false, 3));
    if (txtTime) txtTime->SetText(OfflineTimeText(_offlineTime));
    WindowMgr::Instance().OpenWindow<OfflineWindow>();
}

void OfflineWindow::InitCtrl() {
    btnClose = Util::GetChildControl<engine::Button>(this, "Root/bg/Btn_closed");
    txtCount = Util::GetChildControl<engine::Text>(this, "Root/bg/Gold/Text");
    btnAD = Util::GetChildControl<engine::Button>(this, "Root/bg/Btn_ADS");
    txtTime = Util::GetChildControl<engine::Text>(this, "Root/bg/Outline/Text");
}

void OfflineWindow::OnPreOpen() {
    sdk::Analytics::DesignEvent(Format("ad_{0}_BtnDisplay", EnumName(ADType::Offline)));
}

void OfflineWindow::InitMsg() {
    if (btnClose) btnClose->AddListener(engine::ClickCallback(this, &OfflineWindow::OnCloseClick));
    if (btnAD) btnAD->AddListener(engine::ClickCallback(this, &OfflineWindow::OnADClick));
}

void OfflineWindow::ClearMsg() {
    if (btnClose) btnClose->RemoveListener(engine::ClickCallback(this, &OfflineWindow::OnCloseClick));
    if (btnAD) btnAD->RemoveListener(engine::ClickCallback(this, &OfflineWindow::OnADClick));
}

void OfflineWindow::OnCloseClick() {
    Collect(1);
    WindowMgr::Instance().CloseWindow<OfflineWindow>();
}

void OfflineWindow::OnADClick() {
    AdManager::Instance().ShowRewardAD(ADType::Offline, [this] { SuccessAD(); });
}

void OfflineWindow::SuccessAD() {
    Collect(2);
    WindowMgr::Instance().CloseWindow<OfflineWindow>();
}

void OfflineWindow::OnDiamondClick() {
    CurrencyMgr& currency = CurrencyMgr::Instance();
    if (currency.Diamond() < diamondCost) return;
    currency.AddDiamond(-diamondCost);
    Collect(3);
    WindowMgr::Instance().CloseWindow<OfflineWindow>();
}

void OfflineWindow::Collect(int mul) {
    // A video reward arriving after the window was already collected (or a second click in
    // the same frame) would otherwise pay the same time away again.
    if (m_collected) return;
    m_collected = true;
    CurrencyMgr::Instance().AddCoin(reward * mul);
    Send::SendMsg(SendType::ShowFlyCoin, {CurrencyType::Cash, transform().Position(), mul * 10});
}

}  // namespace winery
