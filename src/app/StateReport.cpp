#include "app/StateReport.h"

#include "core/GameStateMgr.h"
#include "core/Launch.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "economy/ScoreMgr.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "ui/WindowMgr.h"

namespace winery::app {

nlohmann::json BuildStateReport() {
    nlohmann::json s;
    s["gameState"] = EnumName(GameStateMgr::Instance().curState);
    const Launch* launch = Launch::Existing();
    s["init"] = launch && launch->init;
    s["timeScale"] = engine::Time::TimeScale();
    s["frame"] = engine::Time::FrameCount();
    s["gameTime"] = engine::Time::GameTime();
    s["clock"] = engine::Clock::Current().UtcNow();
    s["cash"] = CurrencyMgr::Instance().Gold();
    s["diamonds"] = CurrencyMgr::Instance().Diamond();
    s["grade"] = GradeMgr::Instance().CurGrade();
    s["experience"] = GradeMgr::Instance().CurExp();
    s["score"] = ScoreMgr::Instance().Score();
    s["bestScore"] = ScoreMgr::Instance().BestScore();
    s["openWindows"] = WindowMgr::Instance().openList;
    return s;
}

}  // namespace winery::app
