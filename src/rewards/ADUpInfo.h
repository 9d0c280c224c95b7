// One ad boost's offer cycle (machine, trucks or forklifts): waits 30 s of play, offers
// itself on the HUD until taken or declined, and runs for 90 s once a video is watched.
// ADUpMgr owns one per ADUpType and advances them; the panel and the boost window read them.
// A running boost's end is also saved as a moment of the real clock ("<type>_ADUpEndTime"),
// so a restart resumes it with the time it has left (an expired one ends); in play the
// boost counts frame time as before.
#pragma once

#include <cstdint>
#include <string>

#include "core/EnumNames.h"
#include "winery/ADUpType.h"

namespace winery {

enum class ADUpState { Ready = 0, Show = 1, InUse = 2 };

class ADUpInfo {
public:
    explicit ADUpInfo(ADUpType _type) : type(_type) {}

    ADUpType type;
    float curTime = 0;
    float showTime = 30;
    float useTime = 90;
    ADUpState state = ADUpState::Ready;

    // One frame of the offer cycle.
    void m_Update();
    // Takes (`use`) or declines the offer; both restart the counting.
    void Use(bool use);
    // Share of the current wait or boost that has passed; 0 while offered.
    float GetTimeProgress() const;
    // Whole seconds of boost left (useTime × (1 − progress)).
    int GetUseTimeSpan() const;
    // At start-up: resumes a boost that was running when the game last stopped, if its
    // saved end is still ahead (at most useTime ahead).
    void Resume();
    // The save key of the running boost's end moment.
    std::string EndTimeKey() const;

private:
    // Saves the end moment of the running boost (0: none running).
    void SaveEndTime(std::int64_t end);
    // Re-saves the end moment when it no longer matches the boost's time left.
    void KeepEndTime();
    std::int64_t m_savedEnd = 0;
};

}  // namespace winery

WINERY_ENUM_NAMES(winery::ADUpState, {winery::ADUpState::Ready, "Ready"}, {winery::ADUpState::Show, "Show"},
                  {winery::ADUpState::InUse, "InUse"});
