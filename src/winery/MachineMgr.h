// The owner of the machine groups (there is one, id 0): builds it at start-up, advances it
// every battle frame, passes the machine and forklift boosts' switches to it and sums the
// income per second for the offline earnings and the flying rewards.
#pragma once

#include <memory>
#include <vector>

#include "core/Payload.h"
#include "core/Singleton.h"
#include "winery/MachineGroup.h"

namespace winery {

class MachineMgr : public Singleton<MachineMgr> {
public:
    // Makes group 0 and registers the ADUpUse handler; runs after the office is made.
    void Init();
    // One battle frame of every group, in list order; called by Launch.
    void m_Update();
    // The first group with `index` as its id, or nullptr.
    MachineGroup* GetMachineGroup(int index) const;
    // Bus handler [ADUpType, bool in use]: the machine and forklift boosts switch group 0's flags.
    void ADUpUse(Payload& payload);
    // The groups' cash per second together.
    double GetSecondIncome() const;
    // Unregisters the handler.
    void Clear();

    std::vector<std::unique_ptr<MachineGroup>> groupList;
};

}  // namespace winery
