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
    m_doubleRvTime = ParseInt64(LocalSave::GetString(DOUBLE_RV_TIME_KEY, "0")).value_or(0);
    // A stored end moment before 1970 or more than maxRvTime ahead comes from a damaged save
    // (or a clock set back while the game was closed); left as read, AddTime's sum could
    // overflow, so it is brought into the range the game itself writes.
    const std::int64_t now = TimeMgr::GetTimeStamp(true);
    if (m_doubleRvTime < 0) m_doubleRvTime = 0;
    if (now >= 0 && m_doubleRvTime > now && m_doubleRvTime - now > maxRvTime) SetdoubleRvTime(now + maxRvTime);
    inUse = GetTimeProgress() > 0;
    RewardQueries::SetDoubleRevenueQuery([] { return DoubleRVMgr::HasInstance() && DoubleRVMgr::Instance().inUse; });
}

void DoubleRVMgr::SetdoubleRvTime(std::int64_t value) {
    m_doubleRvTime = value;
    LocalSave::SetString(DOUBLE_RV_TIME_KEY, std::to_string(value));
}

float DoubleRVMgr::GetTimeProgress() {
    const std::int64_t now = TimeMgr::GetTimeStamp(true);
    curTimeStamp = now;
    const float progress = static_cast<float>(m_doubleRvTime - now) / static_cast<float>(maxRvTime);
    return std::clamp(progress, 0.0f, 1.0f);
}

void DoubleRVMgr::AddTime() {
    curTime = refreshTime;
    const std::int64_t now = TimeMgr::GetTimeStamp(true);
    curTimeStamp = now;
    if (now >= m_doubleRvTime) SetdoubleRvTime(now);
    SetdoubleRvTime(m_doubleRvTime + perAddTime);
    if (m_doubleRvTime - curTimeStamp > maxRvTime) SetdoubleRvTime(curTimeStamp + maxRvTime);
    inUse = true;
}

void DoubleRVMgr::CheckTime() {
    inUse = GetTimeProgress() > 0;
}

void DoubleRVMgr::m_Update() {
    if (!inUse) return;
    curTime += engine::Time::DeltaTime();
    if (curTime >= refreshTime) inUse = GetTimeProgress() > 0;
}

}  // namespace winery
