// Kinds of task progress; each name is also the save key of its counter.
#pragma once

#include "core/EnumNames.h"

namespace winery {

enum class TaskType { Nothing = 0, SignInDay = 1, GradeNum = 2, BestScore = 3, GameTimes = 4, ReliveTimes = 5 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::TaskType, {winery::TaskType::Nothing, "Nothing"}, {winery::TaskType::SignInDay, "SignInDay"},
                  {winery::TaskType::GradeNum, "GradeNum"}, {winery::TaskType::BestScore, "BestScore"},
                  {winery::TaskType::GameTimes, "GameTimes"}, {winery::TaskType::ReliveTimes, "ReliveTimes"});
