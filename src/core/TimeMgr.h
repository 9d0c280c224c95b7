// The one clock of the game's stored times: whole seconds since 1970-01-01 UTC from the
// engine clock, plus the countdown and date texts. Called by the vine timers, double
// revenue, offline earnings and the timer labels.
#pragma once

#include <cstdint>
#include <string>

#include "core/Singleton.h"

namespace winery {

class TimeMgr : public Singleton<TimeMgr> {
public:
    float curTime = 0;

    // Time since 1970-01-01 00:00:00 UTC on the real clock, in seconds when `bflag`, else
    // in milliseconds; rounded to the nearest unit, an exact half to the even neighbour.
    static std::int64_t GetTimeStamp(bool bflag);
    // The local date and time in the en-US general format ("3/1/2026 12:00:00 PM").
    static std::string GetTimeDesc();
    // A countdown as minutes and seconds of the time span ("mm:ss"): hours are not shown,
    // fractions of a second are dropped, negative spans show as 00:00.
    static std::string GetCountdownText(double seconds);
};

}  // namespace winery
