#include "rewards/ADUpMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "core/ToolMgr.h"
#include "model/CurrencyMgr.h"
#include "engine/time/Time.h"
#include "core/TutorialQueries.h"
#include "winery/MachineMgr.h"

namespace winery {

void ADUpMgr::Init() {
    infoList.clear();
    for (ADUpType type : {ADUpType::MachineUp, ADUpType::TruckUp, ADUpType::ForkliftUp})
        infoList.push_back(std::make_unique<ADUpInfo>(type));
    for (const auto& info : infoList) info->Resume();
    // The aircraft's wait goes on from where the last run left it; an aircraft that was out
    // (or due) then comes at once.
    if (const auto due = TimeMgr::ReadStamp(AIRCRAFT_DUE_TIME_KEY)) {
        const std::int64_t left =
            std::clamp<std::int64_t>(*due - TimeMgr::GetTimeStamp(true), 0, static_cast<std::int64_t>(maxShowFlyTime));
        curShowFlyTime = maxShowFlyTime - static_cast<float>(left);
        m_savedDue = *due;
        if (*due - TimeMgr::GetTimeStamp(true) > left) SaveAircraftDue();
    } else {
        SaveAircraftDue();
    }
}

std::int64_t ADUpMgr::AircraftDue() const {
    const std::int64_t left = static_cast<std::int64_t>(std::ceil(maxShowFlyTime - curShowFlyTime));
    return TimeMgr::GetTimeStamp(true) + std::max<std::int64_t>(0, left);
}

void ADUpMgr::SaveAircraftDue() {
    m_savedDue = AircraftDue();
    LocalSave::SetString(AIRCRAFT_DUE_TIME_KEY, std::to_string(m_savedDue));
}

void ADUpMgr::KeepAircraftDue() {
    // The wait counts play time: a clock jump (or the time scale) moves the saved moment to
    // where the aircraft is really due.
    if (std::llabs(AircraftDue() - m_savedDue) > 2) SaveAircraftDue();
}

void ADUpMgr::m_Update() {
    if (TutorialQueries::InBaseTutorial()) return;
    for (const auto& info : infoList) info->m_Update();
    if (!showFly) {
        curShowFlyTime += engine::Time::DeltaTime();
        KeepAircraftDue();
        if (curShowFlyTime >= maxShowFlyTime) {
            curShowFlyTime = 0;
            showFly = true;
            Send::SendMsg(SendType::ShowAircraft);
        }
    }
}

ADUpInfo* ADUpMgr::GetInfo(ADUpType type) const {
    for (const auto& info : infoList)
        if (info->type == type) return info.get();
    return nullptr;
}

double ADUpMgr::CountFlyReward() {
    const double income = MachineMgr::HasInstance() ? MachineMgr::Instance().GetSecondIncome() : 0.0;
    flyReward = income * (300 + ToolMgr::RangeWithMax(-5, 5));
    return flyReward;
}

void ADUpMgr::CollectFlyReward(bool collect) {
    // An offer that has already ended (a late second reward) pays nothing more.
    if (!showFly) return;
    if (collect) CurrencyMgr::Instance().AddCoin(flyReward);
    showFly = false;
    SaveAircraftDue();
    Send::SendMsg(SendType::HideAircraft);
}

}  // namespace winery
