// One upgradable stat of an office group (wine price, truck count, speed and load): its row,
// cost and value, and the level-up that pays, refreshes the office and announces a truck
// upgrade. Made by OfficeGroup; levelled by the office upgrade window.
#pragma once

#include "model/BaseData.h"
#include "refdata/OfficeDataType.h"

namespace winery {

class RefOffice;
class StatOwner;

class OfficeData : public BaseData {
public:
    // Reads the stored level (see BaseData::Init).
    void Init(const std::string& _key, int defaultLv) override;
    // Pays the cost unless free, raises the level, recomputes the cost, refreshes the office,
    // sends TruckUpgrade and reports the analytics event "<type>:<level>-<max level>".
    void LvUp(bool isFree) override;

    // Binds the stat to its design row and owning office group and computes the cost.
    void SetRef(const RefOffice* row, StatOwner* owner);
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
    // The value the current level gives (price per barrel, trucks, speed bonus or load).
    double GetValue() const;
    // The stat type of the row (WinePrice when there is no row).
    OfficeDataType Type() const;

    const RefOffice* refOffice = nullptr;
    double cost = 0;

private:
    StatOwner* m_group = nullptr;
};

}  // namespace winery
