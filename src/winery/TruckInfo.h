// The model of one truck: its id in the office group, its speed without boosts, its
// capacity and the grapes on board (saved as "{0}_{1}_CurTruckGrape" outside the base
// tutorial). Made and refreshed by OfficeGroup; the truck views read and load it.
#pragma once

#include <string>

namespace winery {

class OfficeGroup;

class TruckInfo {
public:
    static constexpr const char* CUR_TRUCK_GRAPE_COUNT_KEY = "{0}_{1}_CurTruckGrape";

    // Reads the stored load and takes speed and capacity from the office's stats.
    TruckInfo(OfficeGroup* _group, int _truckID);

    // Re-reads the speed, baseSpeed x (1 + TruckSpeed value), and the capacity, TruckCapacity.
    void RefreshData();
    // Adds grapes to the load.
    void AddGrape(int count);
    // Empties the load.
    void ClearGrape();

    // The grapes on board.
    int CurTruckGrapeCount() const { return m_curTruckGrapeCount; }
    // Sets the load; saved unless the base tutorial runs.
    void SetCurTruckGrapeCount(int value);

    OfficeGroup* group = nullptr;
    int truckID = 0;
    float baseSpeed = 0.5f;
    float speed = 0.5f;
    // Follows TruckCapacity on every office level-up, so a bought level reaches every truck.
    int maxCount = 0;

private:
    std::string m_key;
    int m_curTruckGrapeCount = 0;
};

}  // namespace winery
