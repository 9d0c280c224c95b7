/*
 * Owns the machine groups and fans calls out to them: frames and income go through the whole list,
 * while a boost message from the bus reaches only the group with id 0. Init has to run first,
 * since until then the list is empty, income is 0 and boosts find no group.
 */
#include "winery/MachineMgr.h"

#include <exception>
#include <string>

#include "core/Send.h"
#include "engine/log/Log.h"

namespace winery {

void MachineMgr::Init() {
    // The id is the list size before the push, so the first group gets 0, the id ADUpUse looks up.
    groupList.push_back(std::make_unique<MachineGroup>(static_cast<int>(groupList.size())));
    Send::RegisterMsg(SendType::ADUpUse, BroadcastCallBack(this, &MachineMgr::ADUpUse));
}

void MachineMgr::m_Update() {
    for (const auto& group : groupList) group->m_Update();
}

MachineGroup* MachineMgr::GetMachineGroup(int index) const {
    for (const auto& group : groupList)
        if (group->groupID == index) return group.get();
    return nullptr;
}

void MachineMgr::ADUpUse(Payload& payload) {
    ADUpType type = ADUpType::TruckUp;
    bool inUse = false;
    try {
        // Both values are read before either is used, so a half-readable payload changes no group.
        type = payload.at(0).As<ADUpType>();
        inUse = payload.at(1).As<bool>();
    } catch (const std::exception& e) {
        // A malformed boost message must not stop the other listeners of the same send.
        engine::Log::Error(std::string("MachineMgr ADUpUse: ") + e.what());
        return;
    }
    if (type != ADUpType::MachineUp && type != ADUpType::ForkliftUp) return;
    if (MachineGroup* group = GetMachineGroup(0)) group->ADUpUse(type, inUse);
}

double MachineMgr::GetSecondIncome() const {
    double income = 0;
    for (const auto& group : groupList) income += group->GetSecondIncome();
    return income;
}

void MachineMgr::Clear() {
    Send::UnregisterMsg(SendType::ADUpUse, BroadcastCallBack(this, &MachineMgr::ADUpUse));
}

}  // namespace winery
