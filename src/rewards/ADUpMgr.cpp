#include "rewards/ADUpMgr.h"

#include "core/Send.h"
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
}

void ADUpMgr::m_Update() {
    if (TutorialQueries::InBaseTutorial()) return;
    for (const auto& info : infoList) info->m_Update();
    if (!showFly) {
        curShowFlyTime += engine::Time::DeltaTime();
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
    Send::SendMsg(SendType::HideAircraft);
}

}  // namespace winery
