// The press machine of one group: grape stock, the production cycle that fills every station
// with room, the level-1 overflow breakdown and self-repair, the boost flags, six stats and
// the sale of barrels. MachineMgr makes and advances it; the crane and the forklifts call it.
//
// A cycle that ends mid-frame hands the rest of the frame to the next, and grapes landing in
// an idle press start its cycle at their moment, so the press keeps its pace at any frame rate.
//
// A breakdown is a nudge towards the bigger press or the repair video, not a wall:
// - The overflow countdown (maxDestoryTime) runs only while the stock stays at or above
//   maxGrapeCount; when pressing brings the stock back below it, the countdown starts over.
// - A broken machine makes no barrels for fixTime seconds; grapes delivered meanwhile wait in
//   the stock and nothing is thrown away. The repair video ends the breakdown at once.
//   Throwing the stock away made the repair worthless, since the machine went on producing
//   from the next delivery either way.
// - After a repair the machine cannot overflow for fixGraceTime seconds. A level-1 press fed
//   faster than it presses would otherwise stand broken two thirds of the time; with the
//   grace it is broken at most fixTime / (fixGraceTime + maxDestoryTime + fixTime) of any
//   stretch of play (under a tenth).
//
// The income per second that offline earnings, the helicopter, the flying rewards and the
// HUD use is what sales really paid: the cash of the barrels sold over the last
// INCOME_WINDOW seconds of play, at the plain price (double revenue left out, as it is left
// out of what those rewards promise). It is saved with the span it was measured over, so a
// restart or an absence goes on from the figure the player last saw; while a run has
// played less than the window, the saved figure fills the rest of it. A fresh game has no
// figure until its first sale, then the cash sold divided by the time played.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/time/MidFrameStart.h"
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
    // The measured income per second and the seconds of play it was measured over, as one
    // text "<income> <seconds>" so that the two are always written together ({0}: group id).
    static constexpr const char* SECOND_INCOME_KEY = "{0}_SecondIncome";
    // Seconds of play the income figure averages over.
    static constexpr double INCOME_WINDOW = 300.0;
    // Seconds of play between two saves of the income figure when nothing sells.
    static constexpr double INCOME_SAVE_EVERY = 10.0;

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
    // The first grape item of an unloading lands, `secondsAgo` seconds before the end of the
    // current frame: every grape on its way in joins the stock, and an idle press starts its
    // cycle at that moment.
    void LandUnloadGrape(float secondsAgo = 0.0f);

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
    // Cash per second that sales paid over the last INCOME_WINDOW seconds of play, at the
    // plain price with the vintage's bonus (see the header comment); 0 before a fresh game's
    // first sale.
    double GetSecondIncome() const;
    // What the press could sell per second if every station took a barrel every cycle
    // (unboosted, the vintage's bonus included); an upper bound, not an income.
    double CapacityIncome() const;

    int groupID = 0;
    int maxGrapeCount = 10;
    // Sales of the last INCOME_WINDOW seconds: play time and cash at the plain price, oldest first.
    std::deque<std::pair<double, double>> recentSales;
    // Sales so far in this run, the last one's cash and where it was made (the forklift
    // sets the point before it sells); the HUD raises a label there.
    long long saleCount = 0;
    // Cash of every sale of this run at the plain price (not saved; the simulator reads it).
    double salesTotal = 0;
    double lastSaleGain = 0;
    engine::Vec3 lastSalePos{};
    std::vector<std::unique_ptr<StationInfo>> stationList;
    float curTime = 0;
    float maxTime = 3;
    float speedProfit = 1;
    float destoryTime = 0;
    float maxDestoryTime = 60;
    float fixTime = 30;
    // Seconds after a repair in which the machine cannot overflow.
    float fixGraceTime = 300;
    // Seconds of grace left.
    float graceTime = 0;
    bool isDestory = false;
    bool machineSpeedUp = false;
    bool forkliftSpeedUp = false;
    MachineData::Dic dataDic;

private:
    // The level of a stat, 0 without it; the value of a stat, 0 without it.
    int Level(MachineDataType type) const;
    double Value(MachineDataType type) const;
    void Produce(float deltaTime);
    // Cycle time gained per second of play: the speed stat (kept in speedProfit) and the boost.
    float PressRate();
    void Breakdown(float deltaTime);
    // Drops sales older than the window (every frame, before anything reads the figure).
    void ForgetOldSales();
    // Adds up the sales in the window once when they change, so the figure read every frame
    // (the HUD) does not walk them.
    void SumRecentSales();
    void SaveIncome();

    std::string m_grapeKey;
    float m_curGrapeCount = 0;
    std::string m_unloadGrapeKey;
    int m_unloadGrapeCount = 0;
    std::string m_incomeKey;
    double m_playTime = 0;
    // The cycle handed the rest of a frame by grapes landing in an idle press.
    engine::MidFrameStart m_cycleStart;
    // Cash of the sales in recentSales, oldest first.
    double m_recentPaid = 0;
    // Seconds of the income window this run has not played, covered by the saved figure.
    double SavedPartOfWindow() const;
    // Seconds the income figure spans: those played in the window and the saved part.
    double IncomeSpan() const;
    double m_lastIncomeSave = 0;
    // The figure saved by an earlier run and the seconds it covered (at most the window).
    double m_savedIncome = 0;
    double m_savedSpan = 0;
};

}  // namespace winery
