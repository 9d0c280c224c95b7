/*
 * Builds a grape field from a pooled scene object and passes two bus messages on to it. Init makes
 * the field before it registers the handlers, and each handler looks up field 0 when it is called,
 * so a message that finds no field does nothing. The registration is undone through Clear or when
 * the component is destroyed. A process-wide flag, off until SetCheatKey turns it on, gates the
 * key that harvests every field.
 */
#include "vineyard/GrapeMgr.h"

#include "core/ObjectPool.h"
#include "core/Send.h"
#include "core/StaticReset.h"
#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(GrapeMgr);

namespace {
bool& CheatKeyFlag() {
    static bool on = false;
    // A function-local static is initialised once, so the reset callback is registered on the
    // first read and not again on later ones.
    static const bool registered = RegisterStaticReset([] { on = false; });
    (void)registered;
    return on;
}
}  // namespace

void GrapeMgr::SetCheatKey(bool on) {
    CheatKeyFlag() = on;
}

bool GrapeMgr::CheatKey() {
    return CheatKeyFlag();
}

void GrapeMgr::Init() {
    InitField();
    InitMsg();
}

void GrapeMgr::InitField() {
    engine::GameObject* go = ObjectPool::Instance().Get("Grape", "Grape", false);
    if (!go) return;
    // The id is the list's size before the push, so the first field gets 0, the id both message
    // handlers ask for.
    fieldList.push_back(std::make_unique<GrapeField>(go, static_cast<int>(fieldList.size())));
}

void GrapeMgr::InitMsg() {
    Send::RegisterMsg(SendType::CanLoadGrape, BroadcastCallBack(this, &GrapeMgr::CanLoadGrape));
    Send::RegisterMsg(SendType::GrapeUpgradeEffect, BroadcastCallBack(this, &GrapeMgr::GrapeUpgradeEffect));
}

void GrapeMgr::Clear() {
    ClearMsg();
}

void GrapeMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::CanLoadGrape, BroadcastCallBack(this, &GrapeMgr::CanLoadGrape));
    Send::UnregisterMsg(SendType::GrapeUpgradeEffect, BroadcastCallBack(this, &GrapeMgr::GrapeUpgradeEffect));
}

void GrapeMgr::OnDestroy() {
    // The bus outlives the scene; a handler must not point at a destroyed manager.
    if (Send::HasInstance()) ClearMsg();
}

void GrapeMgr::CanLoadGrape(Payload& payload) {
    (void)payload;
    if (GrapeField* f = GetGrapeField(0)) f->CheckLoadTruck();
}

void GrapeMgr::GrapeUpgradeEffect(Payload& payload) {
    (void)payload;
    if (GrapeField* f = GetGrapeField(0)) f->UpgradeEffect();
}

GrapeField* GrapeMgr::GetGrapeField(int index) const {
    for (const auto& f : fieldList)
        if (f->fieldID == index) return f.get();
    return nullptr;
}

void GrapeMgr::m_Update() {
    if (!CheatKey() || !engine::Input::GetKeyDown('g')) return;
    for (auto& f : fieldList) f->Harvest();
}

}  // namespace winery
