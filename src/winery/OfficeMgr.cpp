#include "winery/OfficeMgr.h"

#include "core/Send.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(OfficeMgr);

void OfficeMgr::Init() {
    groupList.push_back(std::make_unique<OfficeGroup>(static_cast<int>(groupList.size())));
    Send::RegisterMsg(SendType::ADUpUse, BroadcastCallBack(this, &OfficeMgr::ADUpUse));
}

void OfficeMgr::Clear() {
    Send::UnregisterMsg(SendType::ADUpUse, BroadcastCallBack(this, &OfficeMgr::ADUpUse));
}

void OfficeMgr::OnDestroy() {
    // The bus outlives the scene; a handler must not point at a destroyed manager.
    if (Send::HasInstance()) Clear();
}

OfficeGroup* OfficeMgr::GetOfficeGroup(int index) const {
    for (const auto& g : groupList)
        if (g->groupID == index) return g.get();
    return nullptr;
}

void OfficeMgr::ADUpUse(Payload& payload) {
    ADUpType type = ADUpType::MachineUp;
    bool inUse = false;
    try {
        type = payload.at(0).As<ADUpType>();
        inUse = payload.at(1).As<bool>();
    } catch (const std::exception& e) {
        // A malformed boost message must not stop the other listeners of the same send.
        engine::Log::Error(std::string("OfficeMgr ADUpUse: ") + e.what());
        return;
    }
    if (type != ADUpType::TruckUp) return;
    if (OfficeGroup* g = GetOfficeGroup(0)) g->ADUpUse(type, inUse);
}

}  // namespace winery
