// Banked double revenue: each rewarded video adds two minutes to an end moment on the real
// clock (at most thirty minutes ahead of now), saved at once, so the bank runs out while
// the game is closed too. Sales read InUse through RewardQueries; Launch initialises it and
// re-checks it every battle frame; DoubleRVWindow banks time after a video.
//
// The bank never holds more than thirty minutes from now, whichever way the clock moves: a
// clock set back (during play or while the game was closed) would leave the end moment
// further ahead, so every reading of the progress brings it back to now + thirty minutes
// (and saves that). A damaged saved end moment starts with nothing banked.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Singleton.h"

namespace winery {

class DoubleRVMgr : public Singleton<DoubleRVMgr> {
public:
    static constexpr std::string_view DOUBLE_RV_TIME_KEY = "DoubleRvTime";

    bool inUse = false;
    std::int64_t perAddTime = 120;
    std::int64_t maxRvTime = 1800;
    float curTime = 0;
    float refreshTime = 1;
    std::int64_t curTimeStamp = 0;

    // Reads the saved end moment, derives inUse and answers the sales' double-revenue query.
    void Init();
    // Per battle frame: once a second has passed, re-checks whether the bank has run out.
    void m_Update();
    // Share of the thirty-minute maximum still banked, 0 to 1. Reads the clock: it records
    // the reading and saves the end moment when a clock move changed it.
    float GetTimeProgress();
    // Whole seconds banked ahead of now (0 to maxRvTime).
    std::int64_t BankedSeconds();
    // Whether the bank is full: less than FULL_ROOM seconds of room, so a video would add
    // less than half its two minutes (the window then offers no video).
    bool IsFull();
    static constexpr std::int64_t FULL_ROOM = 60;
    // Banks one video's worth of time (from now when the bank is empty, up to maxRvTime
    // ahead), saved once; called after a rewarded video.
    void AddTime();
    // inUse = whether any time is banked.
    void CheckTime();
    // The end moment in Unix seconds; 0 when never used.
    std::int64_t doubleRvTime() const { return m_doubleRvTime; }
    // Sets the end moment and saves it as decimal text.
    void SetdoubleRvTime(std::int64_t value);

private:
    // The end moment as the clock reads `now`: moved back with a clock set back since the
    // last reading of this run, and never more than maxRvTime ahead of `now`. Saves nothing.
    std::int64_t EndFollowingClock(std::int64_t now) const;
    std::int64_t m_doubleRvTime = 0;
};

}  // namespace winery
