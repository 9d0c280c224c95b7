// What every upgradable stat shares: its save key and its level, read once and saved on
// every change. The one stat form StatData (GrapeData, MachineData, OfficeData) derives from
// it; the stats' owners create them at start-up and the upgrade windows level them up.
#pragma once

#include <string>

namespace winery {

class BaseData {
public:
    virtual ~BaseData() = default;

    // Remembers the save key and reads the level stored under it (`defaultLv` when absent).
    virtual void Init(const std::string& _key, int defaultLv);
    // Raises the level by one and saves it.
    virtual void LvUp(bool isFree);

    // The current level.
    int Lv() const { return m_lv; }
    // Sets the level and saves it.
    void SetLv(int value);

    std::string key;

protected:
    // Mends a level read from a damaged or edited save: below 1 reads as 1, ten times the
    // table's maximum or more reads as the maximum. The stored value is left as it is until
    // the next level-up rewrites it.
    void MendLv(int maxLevel);

    int m_lv = 0;
};

}  // namespace winery
