#include "rewards/OfflineWindow.h"

#include "ui/HintLabel.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "core/AcNumMgr.h"
#include "core/EnumNames.h"
#include "core/LocalSave.h"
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

std::string OfflineWindow::PaidTimeText(std::int64_t seconds, bool capped) {
    std::string text = OfflineTimeText(seconds);
    text.replace(0, std::string_view("Offline : ").size(), "Paid : ");
    return capped ? text + " (max)" : text;
}

void OfflineWindow::OpenWindow(std::int64_t paidSeconds, std::int64_t awaySeconds) {
    const OfflineMgr& mgr = OfflineMgr::Instance();
    const double income = MachineMgr::HasInstance() ? MachineMgr::Instance().GetSecondIncome() : 0.0;
    // A reward still on offer is kept: the new time away is added to it, up to the cap, and
    // the amount never falls below what was shown.
    const bool pending = hasOpen && m_paidMul == 0 && reward > 0;
    const std::int64_t paid =
        std::min<std::int64_t>(std::max<std::int64_t>(0, paidSeconds) + (pending ? m_paidSeconds : 0), mgr.maxOffTime);
    const std::int64_t away = std::max<std::int64_t>(0, awaySeconds) + (pending ? m_awaySeconds : 0);
    const double fresh = income * static_cast<double>(paid) * mgr.GetOffTimeRewardMul();
    const double next = pending ? std::max(reward, fresh) : fresh;
    // Also false for a reward that is not a number.
    if (!(next > 0)) return;
    reward = next;
    m_paidMul = 0;
    m_paidSeconds = paid;
    m_awaySeconds = away;
    if (txtCount) txtCount->SetText(AcNumMgr::ACNum(reward, false, 3));
    if (txtTime) txtTime->SetText(OfflineTimeText(away));
    if (txtPaid) txtPaid->SetText(PaidTimeText(paid, paid >= mgr.maxOffTime));
    SavePending();
    if (!hasOpen) WindowMgr::Instance().OpenWindow<OfflineWindow>();
}

void OfflineWindow::SavePending() const {
    const bool pending = m_paidMul == 0 && reward > 0;
    if (!pending && !LocalSave::HasKey(PENDING_REWARD)) return;
    LocalSave::SetString(PENDING_REWARD, pending ? ExactNumberText(reward) : "0");
    LocalSave::SetString(PENDING_TIME, std::to_string(pending ? m_paidSeconds : 0));
    LocalSave::SetString(PENDING_AWAY, std::to_string(pending ? m_awaySeconds : 0));
}

void OfflineWindow::RestorePending() {
    if (hasOpen) return;
    const auto saved = ParseDouble(LocalSave::GetString(PENDING_REWARD, "0"));
    const OfflineMgr& mgr = OfflineMgr::Instance();
    // A damaged amount (not a number, negative, beyond the cap's worth) is not offered.
    if (!saved || !(*saved > 0) || !std::isfinite(*saved)) return;
    const auto paid = ParseInt64(LocalSave::GetString(PENDING_TIME, "0")).value_or(0);
    const auto away = ParseInt64(LocalSave::GetString(PENDING_AWAY, "0")).value_or(0);
    reward = *saved;
    m_paidMul = 0;
    m_paidSeconds = std::clamp<std::int64_t>(paid, 0, mgr.maxOffTime);
    m_awaySeconds = std::max<std::int64_t>(away, m_paidSeconds);
    if (txtCount) txtCount->SetText(AcNumMgr::ACNum(reward, false, 3));
    if (txtTime) txtTime->SetText(OfflineTimeText(m_awaySeconds));
    if (txtPaid) txtPaid->SetText(PaidTimeText(m_paidSeconds, m_paidSeconds >= mgr.maxOffTime));
    WindowMgr::Instance().OpenWindow<OfflineWindow>();
}

void OfflineWindow::InitCtrl() {
    btnClose = Util::GetChildControl<engine::Button>(this, "Root/bg/Btn_closed");
    txtCount = Util::GetChildControl<engine::Text>(this, "Root/bg/Gold/Text");
    btnAD = Util::GetChildControl<engine::Button>(this, "Root/bg/Btn_ADS");
    txtTime = Util::GetChildControl<engine::Text>(this, "Root/bg/Outline/Text");
    txtPaid = Util::GetChildControl<engine::Text>(this, "Root/bg/Paid/Text");
}

void OfflineWindow::OnPreOpen() {
    // What each way out pays.
    engine::GameObject* bg = Util::GetChildControl<engine::GameObject>(this, "Root/bg");
    if (engine::Text* hint = HintLabel(bg, "txtChoice", -176, 820, 34))
        hint->SetText("Close: take " + AcNumMgr::ACNum(reward, false, 3) + "   Video: take " +
                      AcNumMgr::ACNum(reward * 2, false, 3));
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
    AdManager::Instance().ShowRewardAD(
        ADType::Offline, [this] { SuccessAD(); }, "Offline earnings X2: " + AcNumMgr::ACNum(reward * 2, false, 3));
}

void OfflineWindow::SuccessAD() {
    // Runs once the video has ended, whether or not the window is still open.
    Collect(2);
    if (hasOpen) WindowMgr::Instance().CloseWindow<OfflineWindow>();
}

void OfflineWindow::OnDiamondClick() {
    CurrencyMgr& currency = CurrencyMgr::Instance();
    if (currency.Diamond() < diamondCost) return;
    {
        const SaveTransaction purchase;
        currency.AddDiamond(-diamondCost);
        Collect(3);
    }
    WindowMgr::Instance().CloseWindow<OfflineWindow>();
}

void OfflineWindow::Collect(int mul) {
    // Each offer is paid at most `mul` times in all: a video that ends after the single
    // reward was collected adds the second one; a repeated click pays nothing more.
    if (mul <= m_paidMul) return;
    const int add = mul - m_paidMul;
    m_paidMul = mul;
    {
        // The offer is cleared and the cash paid in one step of the save: never one alone.
        const SaveTransaction collection;
        SavePending();
        CurrencyMgr::Instance().AddCoin(reward * add);
    }
    Send::SendMsg(SendType::ShowFlyCoin, {CurrencyType::Cash, transform().Position(), add * 10});
}

}  // namespace winery
