// One upgradable stat of a grape field (worker count, speed or capacity): its design row,
// its cost and value at the current level, and the level-up that pays, refreshes the
// field and announces the upgrade. Made by GrapeField; levelled by the grape upgrade window.
#pragma once

#include "model/BaseData.h"
#include "refdata/GrapeDataType.h"

namespace winery {

class RefGrape;
class StatOwner;

class GrapeData : public BaseData {
public:
    // Reads the stored level (see BaseData::Init).
    void Init(const std::string& _key, int defaultLv) override;
    // Pays the cost unless free, raises the level, recomputes the cost, refreshes the field,
    // sends GrapeUpgrade and reports the analytics event "<type>:<level>-<max level>".
    void LvUp(bool isFree) override;

    // Binds the stat to its design row and owning field and computes the cost.
    void SetRef(const RefGrape* row, StatOwner* owner);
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
    // The value the current level gives (workers, speed bonus or basket size).
    double GetValue() const;
    // The stat type of the row (WorkerCount when there is no row).
    GrapeDataType Type() const;

    const RefGrape* refGrape = nullptr;
    double cost = 0;

private:
    StatOwner* m_field = nullptr;
};

}  // namespace winery
