// The one clock of the game's stored times: whole seconds since 1970-01-01 UTC from the
// engine clock, plus the countdown and date texts. Called by the vine timers, double
// revenue, offline earnings and the timer labels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

    // Seconds ahead of now beyond which a saved moment cannot come from any clock the game
    // ran on (a damaged save, or a clock far off): read as none.
    static constexpr std::int64_t ABSURD_AHEAD = 366LL * 86400;
    // A saved moment read back from the decimal Unix seconds stored under `key`: nothing for
    // a missing key, "0" or the empty text; nothing with one warning for a text that is not
    // a whole number (NaN included), a negative moment, or one more than ABSURD_AHEAD seconds
    // after now (the bad text is then replaced by "0"). Timers start as "none" from it, so a
    // bad stamp never pays.
    static std::optional<std::int64_t> ReadStamp(std::string_view key);
};

}  // namespace winery
