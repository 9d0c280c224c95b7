/*
 * Draws SignMgr's days as a grid and hands a tap on the claim button to SignMgr::TrySign, which
 * does the counting and the paying. No sign-in state is kept here: an entry points at a SignInfo
 * it does not own and shows the signState found there. InitCtrl has to find the template and the
 * list parent before RefreshList uses them, on opening and on SignDayChange.
 */
#include "progression/SignWindow.h"

#include <string>

#include "core/Send.h"
#include "core/Util.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/scene/ComponentRegistry.h"
#include "progression/SignMgr.h"
#include "ui/EntryGrid.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(SignWindow);

SignItemView::SignItemView(engine::GameObject* go) : signGo(go) {
    imgGet = Util::GetChildControl<engine::Image>(go, "imgGet");
    btnCanGet = Util::GetChildControl<engine::Button>(go, "btnCanGet");
    btnLock = Util::GetChildControl<engine::Button>(go, "btnLock");
    txtDay = Util::GetChildControl<engine::Text>(go, "txtDay");
    txtReward = Util::GetChildControl<engine::Text>(go, "txtReward");
    if (btnCanGet) btnCanGet->AddListener(engine::ClickCallback(this, &SignItemView::OnGetClick));
    if (btnLock) btnLock->AddListener(engine::ClickCallback(this, &SignItemView::OnLockClick));
}

void SignItemView::SetData(SignInfo* info) {
    signInfo = info;
    SetShown(signGo, true);
    Refresh();
}

void SignItemView::ClearData() {
    signInfo = nullptr;
    SetShown(signGo, false);
}

// signState holds a single value, so of claim button, lock and mark just one is shown. The state
// is read as SignMgr last derived it, not recomputed here.
void SignItemView::Refresh() {
    if (!signInfo) return;
    SetShown(btnCanGet, signInfo->signState == SignState::CanSign);
    SetShown(btnLock, signInfo->signState == SignState::SignLock);
    SetShown(imgGet, signInfo->signState == SignState::Signed);
    if (txtReward) txtReward->SetText(std::to_string(signInfo->refSign.RewardNum));
    if (txtDay) txtDay->SetText("Day " + std::to_string(signInfo->refSign.Day));
}

// TrySign checks the state itself, so a tap on a day that is not claimable pays nothing. It sends
// SignDayChange before re-deriving the claimed day, so this later Refresh is what picks up Signed.
void SignItemView::OnGetClick() {
    if (!signInfo) return;
    SignMgr::Instance().TrySign(signInfo->refSign.Day);
    Refresh();
}

void SignWindow::InitCtrl() {
    dayPrefab = Util::GetChildControl<engine::GameObject>(this, "panelDay/dayPrefab");
    transListParent = Util::GetChildControl<engine::Transform>(this, "panelDay");
    btnClose = Util::GetChildControl<engine::Button>(this, "btnClose");
    // The template sits inside panelDay with the entries, so left visible it would show as an
    // extra day.
    SetShown(dayPrefab, false);
}

void SignWindow::OnPreOpen() {
    RefreshList();
}

void SignWindow::InitMsg() {
    if (btnClose) btnClose->AddListener(engine::ClickCallback(this, &SignWindow::OnCloseClick));
    Send::RegisterMsg(SendType::SignDayChange, BroadcastCallBack(this, &SignWindow::OnSignDayChange));
}

void SignWindow::ClearMsg() {
    if (btnClose) btnClose->RemoveListener(engine::ClickCallback(this, &SignWindow::OnCloseClick));
    Send::UnregisterMsg(SendType::SignDayChange, BroadcastCallBack(this, &SignWindow::OnSignDayChange));
}

// With three columns, the fifth day lands in the second row, second column.
void SignWindow::RefreshList() {
    ShowGrid(signProxyList, SignMgr::Instance().signInfoList, dayPrefab, transListParent,
             {DAY_COLUMNS, DAY_STEP_X, DAY_STEP_Y}, [](engine::GameObject* go) { return std::make_unique<SignItemView>(go); });
}

void SignWindow::OnSignDayChange(Payload&) {
    RefreshList();
}

void SignWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<SignWindow>();
}

}  // namespace winery
