/*
 * Turns the broadcast messages about the press into calls on the view of a machine group. Init
 * makes the view of group 0 and registers the handlers; from then on a handler looks its view up
 * through GetMachineView, which makes it if viewList does not hold it yet, and does nothing when
 * none can be had. ProductProgress and ProductWine carry the group id as their first value; the
 * other messages go to group 0.
 */
#include "winery/MachineCtrl.h"

#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/Util.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "winery/MachineGroup.h"
#include "winery/MachineGroupUI.h"
#include "winery/MachineGroupView.h"
#include "winery/MachineMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(MachineCtrl);

void MachineCtrl::Init() {
    GetMachineView(0);
    InitMsg();
}

MachineGroupView* MachineCtrl::GetMachineView(int index) {
    for (MachineGroupView* v : viewList)
        if (v && v->m_group && v->m_group->groupID == index) return v;
    MachineGroup* group = MachineMgr::Instance().GetMachineGroup(index);
    if (!group) return nullptr;
    engine::GameObject* go = ObjectPool::Instance().Get("Machine", "Machine", false);
    if (!go) return nullptr;
    MachineGroupView* view = Util::AddMissingComponent<MachineGroupView>(go);
    // Init sets m_group, the field the search above matches on, so the view joins the list only
    // afterwards.
    view->Init(group);
    viewList.push_back(view);
    return view;
}

// InitMsg and ClearMsg both expand this list, so a pair added here is registered and unregistered
// alike.
#define WINERY_MACHINE_HANDLERS(X)        \
    X(CanUnloadGrape, OnCanUnloadGrape)   \
    X(MachineUpgrade, OnMachineUpgrade)   \
    X(ProductProgress, OnProductProgress) \
    X(ProductWine, OnProductWine)         \
    X(DestoryTime, OnDestoryTime)         \
    X(DestoryMachine, OnDestoryMachine)   \
    X(FixTime, OnFixTime)                 \
    X(FixMachine, OnFixMachine)           \
    X(MachineUpgradeEffect, OnMachineUpgradeEffect)

void MachineCtrl::InitMsg() {
    // The flag lets Init run again without registering twice, and lets Clear and OnDestroy follow
    // each other.
    if (m_registered) return;
    m_registered = true;
#define X(type, op) Send::RegisterMsg(SendType::type, BroadcastCallBack(this, &MachineCtrl::op));
    WINERY_MACHINE_HANDLERS(X)
#undef X
}

void MachineCtrl::ClearMsg() {
    if (!m_registered) return;
    m_registered = false;
#define X(type, op) Send::UnregisterMsg(SendType::type, BroadcastCallBack(this, &MachineCtrl::op));
    WINERY_MACHINE_HANDLERS(X)
#undef X
}

void MachineCtrl::OnCanUnloadGrape(Payload& p) {
    if (MachineGroupView* v = GetMachineView(0))
        v->UnloadTruck(p.at(0).As<engine::Component*>(), p.size() > 1 ? p.at(1).As<float>() : 0.0f);
}

void MachineCtrl::OnMachineUpgrade(Payload&) {
    if (MachineGroupView* v = GetMachineView(0)) v->Refresh();
}

void MachineCtrl::OnProductProgress(Payload& p) {
    if (MachineGroupView* v = GetMachineView(p.at(0).As<int>())) v->ProductProgress(p.at(1).As<float>());
}

void MachineCtrl::OnProductWine(Payload& p) {
    if (MachineGroupView* v = GetMachineView(p.at(0).As<int>()))
        v->ProductWine(p.at(1).As<int>(), p.size() > 2 ? p.at(2).As<float>() : 0.0f);
}

void MachineCtrl::OnDestoryTime(Payload& p) {
    // A view whose object has no "M_03_Tip" child has no m_UI; the countdown is then dropped. The
    // first value is the elapsed time, the second the total.
    MachineGroupView* v = GetMachineView(0);
    if (v && v->m_UI) v->m_UI->DestoryTime(p.at(0).As<float>(), p.at(1).As<float>());
}

void MachineCtrl::OnDestoryMachine(Payload&) {
    if (MachineGroupView* v = GetMachineView(0)) v->DestoryMachine();
}

void MachineCtrl::OnFixTime(Payload& p) {
    MachineGroupView* v = GetMachineView(0);
    if (v && v->m_UI) v->m_UI->FixTime(p.at(0).As<float>(), p.at(1).As<float>());
}

void MachineCtrl::OnFixMachine(Payload&) {
    if (MachineGroupView* v = GetMachineView(0)) v->FixMachine();
}

void MachineCtrl::OnMachineUpgradeEffect(Payload&) {
    if (MachineGroupView* v = GetMachineView(0)) v->UpgradeEffect();
}

}  // namespace winery
