#include "rewards/ADUpInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "engine/time/Time.h"

namespace winery {

void ADUpInfo::m_Update() {
    switch (state) {
        case ADUpState::Ready:
            curTime += engine::Time::DeltaTime();
            if (curTime >= showTime) {
                curTime = 0;
                state = ADUpState::Show;
                Send::SendMsg(SendType::ADUpStateChange, {type});
            }
            break;
        case ADUpState::Show:
            break;
        case ADUpState::InUse:
            curTime += engine::Time::DeltaTime();
            KeepEndTime();
            if (curTime >= useTime) {
                curTime = 0;
                state = ADUpState::Ready;
                SaveEndTime(0);
                Send::SendMsg(SendType::ADUpUse, {type, false});
                Send::SendMsg(SendType::ADUpStateChange, {type});
            }
            break;
    }
}

void ADUpInfo::Use(bool use) {
    curTime = 0;
    state = use ? ADUpState::InUse : ADUpState::Ready;
    SaveEndTime(use ? TimeMgr::GetTimeStamp(true) + static_cast<std::int64_t>(useTime) : 0);
    if (use) Send::SendMsg(SendType::ADUpUse, {type, true});
    Send::SendMsg(SendType::ADUpStateChange, {type});
}

std::string ADUpInfo::EndTimeKey() const {
    return EnumName(type) + "_ADUpEndTime";
}

void ADUpInfo::SaveEndTime(std::int64_t end) {
    m_savedEnd = end;
    const std::string key = EndTimeKey();
    if (end == 0 && !LocalSave::HasKey(key)) return;
    LocalSave::SetString(key, std::to_string(end));
}

void ADUpInfo::KeepEndTime() {
    // A boost counts play time; when the clock jumps (or the boost was slowed by the time
    // scale) the saved end is moved to where the boost really ends, so a restart resumes it
    // with the time it has, not more.
    const std::int64_t end = TimeMgr::GetTimeStamp(true) + static_cast<std::int64_t>(std::ceil(useTime - curTime));
    if (std::llabs(end - m_savedEnd) > 2) SaveEndTime(end);
}

void ADUpInfo::Resume() {
    const std::optional<std::int64_t> end = TimeMgr::ReadStamp(EndTimeKey());
    const std::int64_t left = end ? *end - TimeMgr::GetTimeStamp(true) : 0;
    if (left <= 0) {
        // Ran out while the game was closed (or a damaged stamp): nothing is running.
        SaveEndTime(0);
        return;
    }
    // A clock set back while the game was closed cannot lengthen the boost beyond its 90 s.
    const float remaining = std::min(static_cast<float>(left), useTime);
    state = ADUpState::InUse;
    curTime = useTime - remaining;
    m_savedEnd = *end;
    if (static_cast<float>(left) > useTime)
        SaveEndTime(TimeMgr::GetTimeStamp(true) + static_cast<std::int64_t>(useTime));
    Send::SendMsg(SendType::ADUpUse, {type, true});
    Send::SendMsg(SendType::ADUpStateChange, {type});
}

float ADUpInfo::GetTimeProgress() const {
    switch (state) {
        case ADUpState::InUse:
            return curTime / useTime;
        case ADUpState::Ready:
            return curTime / showTime;
        case ADUpState::Show:
            return 0;
    }
    return 0;
}

int ADUpInfo::GetUseTimeSpan() const {
    const float progress = state == ADUpState::Show ? 0.0f : GetTimeProgress();
    return static_cast<int>(useTime * (1.0f - progress));
}

}  // namespace winery
