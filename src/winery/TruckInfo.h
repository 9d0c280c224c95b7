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

    // Reads the stored load, takes the capacity from the office's TruckCapacity and refreshes.
    TruckInfo(OfficeGroup* _group, int _truckID);

    // Re-reads the speed: baseSpeed x (1 + TruckSpeed value).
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
    // The capacity is read when the truck is made: a capacity upgrade reaches the trucks
    // made after it and every truck from the next start.
    int maxCount = 0;

private:
    std::string m_key;
    int m_curTruckGrapeCount = 0;
};

}  // namespace winery
