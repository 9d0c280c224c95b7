// Tasks complete once, the moment their counter reaches the goal (also during start-up),
// stay complete, and unknown ids are reported.
#include <gtest/gtest.h>

#include "core/LocalSave.h"
#include "progression/ProgressionWorld.h"
#include "progression/TaskMgr.h"

namespace winery::test {
namespace {

class TaskMgrTest : public WorldTest {};

TEST_F(TaskMgrTest, EachTaskCompletesOnceAtItsOwnGoal) {
    AddTaskRow(1, TaskType::SignInDay, 2);
    AddTaskRow(2, TaskType::SignInDay, 4);
    AddTaskRow(3, TaskType::GameTimes, 0);
    MsgRecorder bus({SendType::TaskComplete});
    TaskMgr& tasks = TaskMgr::Instance();
    tasks.Init();
    EXPECT_EQ(bus.heard, (std::vector<BusMsg>{{SendType::TaskComplete, "3"}})) << "goal 0 completes at start-up";

    const std::vector<std::pair<int, std::vector<std::string>>> steps = {
        {1, {"3"}}, {2, {"3", "1"}}, {3, {"3", "1"}}, {4, {"3", "1", "2"}}, {5, {"3", "1", "2"}}};
    for (const auto& [value, completed] : steps) {
        tasks.TaskValueChange(TaskType::SignInDay, value);
        std::vector<std::string> ids;
        for (const BusMsg& h : bus.heard) ids.push_back(h.first);
        EXPECT_EQ(ids, completed) << "counter " << value;
    }
    EXPECT_EQ(LocalSave::GetInt("SignInDay", 0), 5);
    EXPECT_EQ(LocalSave::GetInt("TaskComplete1", 0), 1);
    EXPECT_EQ(LocalSave::GetInt("TaskComplete2", 0), 1);

    // A counter that falls back does not undo a completion, here or after a restart.
    tasks.TaskValueChange(TaskType::SignInDay, 0);
    tasks.Init();
    EXPECT_TRUE(tasks.TaskHasComplete(1));
    EXPECT_TRUE(tasks.TaskHasComplete(2));
    EXPECT_EQ(bus.heard.size(), 3u) << "nothing completes twice";
}

TEST_F(TaskMgrTest, OtherCountersLeaveATaskAlone) {
    AddTaskRow(1, TaskType::BestScore, 10);
    TaskMgr::Instance().Init();
    TaskMgr::Instance().TaskValueChange(TaskType::SignInDay, 50);
    EXPECT_FALSE(TaskMgr::Instance().TaskHasComplete(1));
    TaskMgr::Instance().TaskValueChange(TaskType::BestScore, 10);
    EXPECT_TRUE(TaskMgr::Instance().TaskHasComplete(1));
}

TEST_F(TaskMgrTest, UnknownIdIsReportedAndAnswersFalse) {
    TaskMgr::Instance().Init();  // the task table is not loaded, as at start-up
    EXPECT_FALSE(TaskMgr::Instance().TaskHasComplete(42));
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Error), std::vector<std::string>{"taskinfo is null:42"});
    EXPECT_EQ(TaskMgr::Instance().GetTaskInfo(42), nullptr);
}

}  // namespace
}  // namespace winery::test
