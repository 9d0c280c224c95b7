// One upgradable stat of a machine group (machine level, production speed, forklifts, station
// capacity): its row, cost and value, and the level-up that pays, refreshes the group and
// announces the upgrade. Made by MachineGroup; levelled by the machine upgrade window.
#pragma once

#include "model/BaseData.h"
#include "refdata/MachineDataType.h"

namespace winery {

class RefMachine;
class StatOwner;

class MachineData : public BaseData {
public:
    // Reads the stored level (see BaseData::Init).
    void Init(const std::string& _key, int defaultLv) override;
    // Pays the cost unless free, raises the level, recomputes the cost, refreshes the group,
    // sends MachineUpgrade and reports the analytics event "<type>:<level>-<max level>".
    void LvUp(bool isFree) override;

    // Binds the stat to its design row and owning group and computes the cost.
    void SetRef(const RefMachine* row, StatOwner* owner);
    // Recomputes the cost of the next level from the current level.
    void CountCost();
    // The cash price of the next level.
    double GetCost() const { return cost; }
    // Whether the cash balance covers the cost.
    bool CanUpgrade() const;
    // Whether the level has reached the row's highest level.
    bool IsMax() const;
    // Whether the running tutorial step makes this stat's next level free.
    bool IsTutorial() const;
    // The value the current level gives (level, speed bonus, forklifts or barrels).
    double GetValue() const;
    // The stat type of the row (MachineLv when there is no row).
    MachineDataType Type() const;

    const RefMachine* refMachine = nullptr;
    double cost = 0;

private:
    StatOwner* m_group = nullptr;
};

}  // namespace winery
