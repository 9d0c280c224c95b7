// One station of a machine group: a counter of barrels produced into it and not yet taken
// away (barrels still on their way included), with a capacity from the group's
// StationCapacity stat. The group fills it; forklifts empty it.
#pragma once

#include <string>

namespace winery {

class MachineGroup;

class StationInfo {
public:
    static constexpr const char* CUR_WINE_COUNT_KEY = "{0}_{1}_CurWineCount";

    // Reads the stored count (default 0) and takes the capacity from the group.
    StationInfo(int index, MachineGroup* group);

    // Capacity = the group's StationCapacity value, truncated.
    void RefreshData();
    // Whether another barrel fits.
    bool CanAddWine() const { return m_curWineCount < maxCount; }
    // One more barrel.
    void AddWine();
    // Takes `count` barrels away, never below 0.
    void ReduceWine(int count);

    // The barrels in the station.
    int CurWineCount() const { return m_curWineCount; }
    // Sets the count; saved unless the base tutorial runs.
    void SetCurWineCount(int value);

    int stationID = 0;
    MachineGroup* m_group = nullptr;
    int maxCount = 0;

private:
    std::string m_key;
    int m_curWineCount = 0;
};

}  // namespace winery
