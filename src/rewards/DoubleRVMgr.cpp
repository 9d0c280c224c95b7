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

float DoubleRVMgr::GetTimeProgress() {
    const std::int64_t now = TimeMgr::GetTimeStamp(true);
    // The clock went back since the last reading of this run: the end moment goes back with
    // it, so the time banked stays what it was instead of growing by the jump.
    if (curTimeStamp > 0 && now < curTimeStamp && m_doubleRvTime > curTimeStamp)
        SetdoubleRvTime(m_doubleRvTime - (curTimeStamp - now));
    curTimeStamp = now;
    CapBank(now);
    const float progress = static_cast<float>(m_doubleRvTime - now) / static_cast<float>(maxRvTime);
    return std::clamp(progress, 0.0f, 1.0f);
}

void DoubleRVMgr::CapBank(std::int64_t now) {
    if (m_doubleRvTime > now && m_doubleRvTime - now > maxRvTime) SetdoubleRvTime(now + maxRvTime);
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
    GetTimeProgress();
    const std::int64_t now = curTimeStamp;
    if (now >= m_doubleRvTime) SetdoubleRvTime(now);
    SetdoubleRvTime(m_doubleRvTime + perAddTime);
    if (m_doubleRvTime - curTimeStamp > maxRvTime) SetdoubleRvTime(curTimeStamp + maxRvTime);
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
