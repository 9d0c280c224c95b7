#include "rewards/DoubleRVMgr.h"

#include <algorithm>
#include <string>

#include "core/LocalSave.h"
#include "core/StringFormat.h"
#include "core/TimeMgr.h"
#include "engine/time/Time.h"
#include "winery/RewardQueries.h"

namespace winery {

void DoubleRVMgr::Init() {
    // A damaged end moment (not a number, negative, absurdly far ahead) banks nothing; one
    // more than thirty minutes ahead (a clock set back while the game was closed) is capped
    // by GetTimeProgress.
    m_doubleRvTime = TimeMgr::ReadStamp(DOUBLE_RV_TIME_KEY).value_or(0);
    curTimeStamp = 0;
    CheckTime();
    RewardQueries::SetDoubleRevenueQuery([] { return DoubleRVMgr::HasInstance() && DoubleRVMgr::Instance().inUse; });
}

void DoubleRVMgr::SetdoubleRvTime(std::int64_t value) {
    m_doubleRvTime = value;
    LocalSave::SetString(DOUBLE_RV_TIME_KEY, std::to_string(value));
}

std::int64_t DoubleRVMgr::EndFollowingClock(std::int64_t now) const {
    std::int64_t end = m_doubleRvTime;
    // The clock went back since the last reading of this run: the end moment goes back with
    // it, so the time banked stays what it was instead of growing by the jump.
    if (curTimeStamp > 0 && now < curTimeStamp && end > curTimeStamp) end -= curTimeStamp - now;
    if (end > now && end - now > maxRvTime) end = now + maxRvTime;
    return end;
}

float DoubleRVMgr::GetTimeProgress() {
    const std::int64_t now = TimeMgr::GetTimeStamp(true);
    const std::int64_t end = EndFollowingClock(now);
    curTimeStamp = now;
    if (end != m_doubleRvTime) SetdoubleRvTime(end);
    const float progress = static_cast<float>(m_doubleRvTime - now) / static_cast<float>(maxRvTime);
    return std::clamp(progress, 0.0f, 1.0f);
}

std::int64_t DoubleRVMgr::BankedSeconds() {
    GetTimeProgress();
    return std::max<std::int64_t>(0, m_doubleRvTime - curTimeStamp);
}

bool DoubleRVMgr::IsFull() {
    return maxRvTime - BankedSeconds() < FULL_ROOM;
}

void DoubleRVMgr::AddTime() {
    curTime = refreshTime;
    const std::int64_t now = TimeMgr::GetTimeStamp(true);
    // From now when the bank is empty, then one video's worth, never past the cap: one save.
    const std::int64_t end = std::min(std::max(EndFollowingClock(now), now) + perAddTime, now + maxRvTime);
    curTimeStamp = now;
    SetdoubleRvTime(end);
    inUse = true;
}

void DoubleRVMgr::CheckTime() {
    inUse = GetTimeProgress() > 0;
    // A bank that has run out is emptied, so that a clock set back later cannot bring
    // spent time back.
    if (!inUse && m_doubleRvTime != 0) SetdoubleRvTime(0);
}

void DoubleRVMgr::m_Update() {
    if (!inUse) return;
    curTime += engine::Time::DeltaTime();
    if (curTime >= refreshTime) CheckTime();
}

}  // namespace winery
