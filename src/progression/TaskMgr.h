// Tasks: goals of reaching a number on one of the game's counters (days signed in, best
// score, ...). Each task completes once, the moment its counter reaches the goal, saves
// that, and announces TaskComplete so the shop can unlock what it ties to the task.
// Start-up calls TaskMgr::Init after the shop; the sign-in and the score write counters.
#pragma once

#include <string_view>
#include <vector>

#include "core/EnumNames.h"
#include "core/Payload.h"
#include "core/Singleton.h"
#include "refdata/TaskType.h"
#include "refdata/RefTask.h"

namespace winery {

enum class TaskState { Doing = 0, Complete = 1 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::TaskState, {winery::TaskState::Doing, "Doing"}, {winery::TaskState::Complete, "Complete"});

namespace winery {

class TaskInfo {
public:
    static constexpr std::string_view TASK_COMPLETE = "TaskComplete";

    // A copy of the row: reloading the table replaces its records.
    RefTask refTask;
    TaskState taskState = TaskState::Doing;

    // Keeps the row and reads its state and counter (completing at once if the goal is met).
    explicit TaskInfo(const RefTask& row);

    // Reads the stored completion flag, then the stored counter of the task's type.
    void Refresh();
    // The last counter value read.
    int CurValue() const { return m_curValue; }
    // Stores the value; a task still in progress whose goal is reached completes.
    void SetCurValue(int value);
    // Saves the completion, re-reads the state and sends TaskComplete [task id].
    void CompleteTask();

private:
    int m_curValue = 0;
};

class TaskMgr : public Singleton<TaskMgr> {
public:
    // One entry per loaded task row, in table order.
    std::vector<TaskInfo> taskInfoList;

    // Builds the list from the loaded task table and listens for TaskValueChange.
    void Init();
    // Stops listening for TaskValueChange.
    void Clear();
    // Bus handler: payload [0] is a TaskType; every task of that type re-reads its counter.
    void OnTaskValueChange(Payload& payload);
    // Writes the counter of `taskType` and announces TaskValueChange [taskType].
    void TaskValueChange(TaskType taskType, int value);
    // Whether the task is complete; an unknown id logs "taskinfo is null:" + id and answers false.
    bool TaskHasComplete(int taskId);
    // The first task with that id, or nullptr.
    TaskInfo* GetTaskInfo(int taskId);
};

}  // namespace winery
