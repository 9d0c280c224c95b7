/*
 * Ties the HUD's boost views and aircraft button to the message bus. InitCtrl binds a view to each
 * boost's ADUpInfo and has to run before InitMsg, which uses the button and views it found. After
 * that a state change arrives as a message and refreshes one view, while the frame update only
 * advances the countdown texts.
 */
#include "rewards/ADUpPanel.h"

#include <string>

#include "core/EnumNames.h"
#include "core/Send.h"
#include "core/Util.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "rewards/ADUpMgr.h"
#include "rewards/FlyRewardWindow.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(ADUpPanel);

void ADUpPanel::InitCtrl() {
    // A second build would replace the views, and their constructors hide the buttons and
    // countdowns again.
    if (m_built) return;
    m_built = true;
    for (ADUpType type : {ADUpType::MachineUp, ADUpType::TruckUp, ADUpType::ForkliftUp}) {
        const std::string name = "Content/" + EnumName(type);
        engine::GameObject* go = Util::GetChildControl<engine::GameObject>(this, name);
        // A boost without a button object gets no view, and messages about it are then ignored. A
        // missing countdown object is accepted.
        if (!go) continue;
        engine::GameObject* timeGo = Util::GetChildControl<engine::GameObject>(this, name + "Time");
        auto view = std::make_unique<ADUpView>(type, go, timeGo);
        // The view keeps this raw pointer into ADUpMgr's list, so ADUpMgr::Init, which rebuilds
        // the list, has to come first.
        view->SetData(ADUpMgr::Instance().GetInfo(type));
        viewDic[type] = std::move(view);
    }
    btnAircraft = Util::GetChildControl<engine::Button>(this, "Aircraft");
    if (btnAircraft) btnAircraft->gameObject()->SetActive(false);
}

void ADUpPanel::InitMsg() {
    if (btnAircraft) btnAircraft->AddListener(engine::ClickCallback(this, &ADUpPanel::OnAircraftClick));
    Send::RegisterMsg(SendType::ADUpStateChange, BroadcastCallBack(this, &ADUpPanel::ADUpStateChange));
    // ADUpMgr sends ShowAircraft when the wait ends; the button waits for this separate message.
    Send::RegisterMsg(SendType::ShowAircraftBtn, BroadcastCallBack(this, &ADUpPanel::ShowAircraftBtn));
    Send::RegisterMsg(SendType::HideAircraft, BroadcastCallBack(this, &ADUpPanel::HideAircraft));
    // Shows what changed while the HUD was closed, such as a boost resumed at start-up.
    for (const auto& [type, view] : viewDic) view->Refresh();
}

void ADUpPanel::ClearMsg() {
    if (btnAircraft) btnAircraft->RemoveListener(engine::ClickCallback(this, &ADUpPanel::OnAircraftClick));
    Send::UnregisterMsg(SendType::ADUpStateChange, BroadcastCallBack(this, &ADUpPanel::ADUpStateChange));
    Send::UnregisterMsg(SendType::ShowAircraftBtn, BroadcastCallBack(this, &ADUpPanel::ShowAircraftBtn));
    Send::UnregisterMsg(SendType::HideAircraft, BroadcastCallBack(this, &ADUpPanel::HideAircraft));
}

void ADUpPanel::ADUpStateChange(Payload& payload) {
    ADUpType type = ADUpType::MachineUp;
    // A payload that throws is logged and dropped, so the MachineUp default never refreshes the
    // wrong view.
    try {
        type = payload.at(0).As<ADUpType>();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ADUpPanel ADUpStateChange: ") + e.what());
        return;
    }
    const auto it = viewDic.find(type);
    if (it != viewDic.end()) it->second->Refresh();
}

void ADUpPanel::ShowAircraftBtn(Payload&) {
    if (btnAircraft) btnAircraft->gameObject()->SetActive(true);
}

void ADUpPanel::HideAircraft(Payload&) {
    if (btnAircraft) btnAircraft->gameObject()->SetActive(false);
}

void ADUpPanel::Update() {
    for (const auto& [type, view] : viewDic) view->m_Update();
}

void ADUpPanel::OnAircraftClick() {
    if (FlyRewardWindow* window = FlyRewardWindow::Instance()) window->OpenWindow(FlyRewardType::Coin, 0);
}

}  // namespace winery
