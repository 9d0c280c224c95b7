// The press machine of one group: grape stock, the production cycle that fills every station
// with room, the level-1 overflow breakdown and self-repair, the boost flags, six stats and
// the sale of barrels. MachineMgr makes and advances it; the crane and the forklifts call it.
//
// A breakdown stops the machine: while broken it makes no barrels, grapes delivered meanwhile
// wait in the stock, and nothing is thrown away; the repair (countdown or video) ends it at
// once. Throwing the stock away made the repair worthless, since the machine went on
// producing from the next delivery either way.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "model/MachineData.h"
#include "model/StatOwner.h"
#include "refdata/MachineDataType.h"
#include "winery/ADUpType.h"
#include "winery/StationInfo.h"

namespace winery {

class MachineGroup : public StatOwner {
public:
    static constexpr const char* CUR_GRAPE_COUNT_KEY = "{0}_CurGrapeCount";
    // Every barrel is pressed from half a grape.
    static constexpr float GRAPE_PER_BARREL = 0.5f;
    // The machine's ad boost doubles the speed of production and of its lines.
    static constexpr float MACHINE_BOOST = 2.0f;
    // Grapes the crane has taken off a truck that have not reached the stock yet (int, 0 by
    // default; {0}: group id). Saved like the stock, so a game closed while the grapes fly
    // keeps them: the next start puts them straight into the stock.
    static constexpr const char* CUR_UNLOAD_GRAPE_KEY = "{0}_CurUnloadGrape";
    static constexpr const char* MACHINE_DATA_KEY = "{0}_MachineData_{1}";

    // Reads the stored grape stock, makes the stats from the machine table (first row of
    // each type wins) and the stations.
    explicit MachineGroup(int index);
    MachineGroup(const MachineGroup&) = delete;
    MachineGroup& operator=(const MachineGroup&) = delete;

    // The grapes inside the machine; may hold halves and may be below zero.
    float CurGrapeCount() const { return m_curGrapeCount; }
    // Sets the grape stock; saved unless the base tutorial runs.
    void SetCurGrapeCount(float value);
    // The grapes of the current unloading on their way into the machine.
    int UnloadGrapeCount() const { return m_unloadGrapeCount; }
    // Sets the grapes on their way in; saved unless the base tutorial runs.
    void SetUnloadGrapeCount(int value);
    // The crane takes `count` grapes off a truck: they are on their way in from now on.
    void TakeUnloadGrape(int count);
    // The first grape item of an unloading lands: every grape on its way in joins the stock.
    void LandUnloadGrape();

    // The stat of `type`, or nullptr when the group has none.
    MachineData* GetData(MachineDataType type) const;
    // After a level change: clears a breakdown from level 2 on, adds a station per machine
    // level and gives every station the current capacity.
    void RefreshData() override;
    // One battle frame: the production cycle, then the overflow or repair countdown.
    void m_Update();
    // Grapes arrive from a truck.
    void AddGrape(float count);
    // Puts one barrel into the first station with room, using half a grape; false (and
    // stationID 0) when every station is full.
    bool AddWine(int& stationID);
    // The station with `index` as its id, or nullptr.
    StationInfo* GetStation(int index) const;
    // Breaks the machine: it produces nothing (the grapes inside wait) until it is repaired;
    // the repair countdown starts.
    void DestoryMachine();
    // Repairs the machine (end of the repair countdown, or a watched advertisement).
    void FixMachine();
    // A boost started or ended: sets the machine or forklift flag and sends MachineUpgrade.
    void ADUpUse(ADUpType type, bool use);
    // Sells `count` barrels at the office's wine price times the vintage bonus (doubled while
    // double revenue runs), adds the cash, counts it in the vintage's sales and gives the
    // amount back in `gain`.
    void Gain(int count, double& gain);
    // Cash per second at the unboosted speed: one barrel per station per cycle, at the
    // price a sale pays (the vintage bonus included).
    double GetSecondIncome() const;
    // Cash per second that sales actually paid over the last minute of game time (over the
    // time played when that is shorter); the HUD shows it under the cash.
    double MeasuredIncome() const;

    int groupID = 0;
    int maxGrapeCount = 10;
    // Sales of the last minute: game time and cash paid, oldest first.
    std::deque<std::pair<double, double>> recentSales;
    // Sales so far in this run, the last one's cash and where it was made (the forklift
    // sets the point before it sells); the HUD raises a label there.
    long long saleCount = 0;
    double lastSaleGain = 0;
    engine::Vec3 lastSalePos{};
    std::vector<std::unique_ptr<StationInfo>> stationList;
    float curTime = 0;
    float maxTime = 3;
    float speedProfit = 1;
    float destoryTime = 0;
    float maxDestoryTime = 60;
    float fixTime = 120;
    bool isDestory = false;
    bool machineSpeedUp = false;
    bool forkliftSpeedUp = false;
    MachineData::Dic dataDic;

private:
    // The level of a stat, 0 without it; the value of a stat, 0 without it.
    int Level(MachineDataType type) const;
    double Value(MachineDataType type) const;
    void Produce(float deltaTime);
    void Breakdown(float deltaTime);

    std::string m_grapeKey;
    float m_curGrapeCount = 0;
    std::string m_unloadGrapeKey;
    int m_unloadGrapeCount = 0;
};

}  // namespace winery
