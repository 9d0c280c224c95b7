// The timed video offers of play: one ADUpInfo per boost type, and the aircraft that comes
// every 60 s of play without one out and pays about five minutes of income. Launch calls
// Init and m_Update (battle frames); the panel, the boost window and FlyRewardWindow use it.
// Nothing advances while the base tutorial runs. Running boosts and the moment the next
// aircraft is due are saved as real-clock moments, so a restart resumes them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "rewards/ADUpInfo.h"

namespace winery {

class ADUpMgr : public Singleton<ADUpMgr> {
public:
    // Save key of the moment the next aircraft is due (Unix seconds).
    static constexpr const char* AIRCRAFT_DUE_TIME_KEY = "AircraftDueTime";

    std::vector<std::unique_ptr<ADUpInfo>> infoList;
    bool showFly = false;
    float curShowFlyTime = 0;
    float maxShowFlyTime = 60;
    double flyReward = 0;

    // One offer per ADUpType, in enumeration order.
    void Init();
    // Per battle frame: the boost timers, then the aircraft timer.
    void m_Update();
    // The offer of `type`, or nullptr.
    ADUpInfo* GetInfo(ADUpType type) const;
    // Draws the aircraft's reward: 295 to 305 seconds of current income.
    double CountFlyReward();
    // Ends the aircraft offer, paying flyReward when `collect`; the 60 s wait restarts.
    void CollectFlyReward(bool collect);
    // Saves when the next aircraft is due, from the wait counted so far.
    void SaveAircraftDue();
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}

private:
    // The moment the next aircraft is due by the wait counted so far.
    std::int64_t AircraftDue() const;
    // Re-saves the due moment when it no longer matches the wait left.
    void KeepAircraftDue();
    std::int64_t m_savedDue = 0;
};

}  // namespace winery
