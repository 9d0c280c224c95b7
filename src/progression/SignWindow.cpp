#include "progression/SignWindow.h"

#include <string>

#include "core/Send.h"
#include "core/Util.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/scene/ComponentRegistry.h"
#include "progression/SignMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(SignWindow);

namespace {
void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}
template <class C>
void SetShown(C* component, bool shown) {
    if (component) SetShown(component->gameObject(), shown);
}
}  // namespace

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

void SignItemView::Refresh() {
    if (!signInfo) return;
    SetShown(btnCanGet, signInfo->signState == SignState::CanSign);
    SetShown(btnLock, signInfo->signState == SignState::SignLock);
    SetShown(imgGet, signInfo->signState == SignState::Signed);
    if (txtReward) txtReward->SetText(std::to_string(signInfo->refSign.RewardNum));
    if (txtDay) txtDay->SetText("Day " + std::to_string(signInfo->refSign.Day));
}

void SignItemView::OnGetClick() {
    if (!signInfo) return;
    SignMgr::Instance().TrySign(signInfo->refSign.Day);
    Refresh();
}

void SignWindow::InitCtrl() {
    dayPrefab = Util::GetChildControl<engine::GameObject>(this, "panelDay/dayPrefab");
    transListParent = Util::GetChildControl<engine::Transform>(this, "panelDay");
    btnClose = Util::GetChildControl<engine::Button>(this, "btnClose");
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

void SignWindow::RefreshList() {
    std::vector<SignInfo>& days = SignMgr::Instance().signInfoList;
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (i >= signProxyList.size()) {
            if (!dayPrefab || !transListParent) return;
            engine::GameObject* go = engine::Instantiate(*dayPrefab, transListParent);
            const engine::Vec3 origin = dayPrefab->transform().LocalPosition();
            const auto col = static_cast<float>(i % DAY_COLUMNS), row = static_cast<float>(i / DAY_COLUMNS);
            go->transform().SetLocalPosition({origin.x + col * DAY_STEP_X, origin.y - row * DAY_STEP_Y, origin.z});
            signProxyList.push_back(std::make_unique<SignItemView>(go));
        }
        signProxyList[i]->SetData(&days[i]);
    }
    for (std::size_t i = days.size(); i < signProxyList.size(); ++i) signProxyList[i]->ClearData();
}

void SignWindow::OnSignDayChange(Payload&) {
    RefreshList();
}

void SignWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<SignWindow>();
}

}  // namespace winery
